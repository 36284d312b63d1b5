#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "CrashCheck.h"
#include "data/PrefHashedValContainer.h"
#include "data/PrefsHelper.h"
#include "data/PrefsTransaction.h"
#include "platform/sqlite/SqlitePreferenceStore.h"
#include "runner/StoreTrace.h"
#include "support/FreshState.h"
#include "support/InterruptedWrite.h"
#include "support/ScopedTempDir.h"

namespace {
namespace fs = std::filesystem;
using crash_test::Fault;

void Sql(const fs::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sql;
    sqlite3_close(db);
}

// A run of the game's real writes over a traced store file, keeping a copy of the file after
// each step: what a kill at that moment would leave.
class CrashCheckTest : public ::testing::Test {
protected:
    CrashCheckTest() {
        auto traced = std::make_unique<TracingPreferenceStore>(
            platform::SqlitePreferenceStore::Open(Store()), dir.Path() / "trace");
        trace_ = traced.get();
        run_ = std::make_unique<testing_support::Run>(std::move(traced));
        fs::copy_file(Store(), dir.Path() / "after-0");
        // Three steps of play: the starting coins, a right answer (progress and coins in one
        // transaction), the settings opened (two plain writes in one step).
        Step(1, [] { PrefHashedValContainer::GetInt("money")->SetValue(200); });
        Step(2, [] {
            PrefsTransaction outcome({"last_question", "money"});
            PrefHashedValContainer::GetInt("last_question")->SetValue(1);
            PrefHashedValContainer::GetInt("money")->SetValue(205);
            outcome.Commit();
        });
        Step(3, [] { PrefsHelper::SetBool("sound_enabled", true); });
        Step(3, [] { PrefsHelper::SetBool("music_enabled", true); });
        Step(4, [] {
            PrefsTransaction skip({"last_question"});
            PrefHashedValContainer::GetInt("last_question")->SetValue(2);
            PrefsHelper::SetTime("question_skip_time", crash_test::UtcNowTicks());
            skip.Commit();
        });
        run_.reset();
        reference = crash_test::ReadTrace(dir.Path() / "trace");
    }

    fs::path Store() const { return dir.Path() / "prefs.sqlite3"; }
    // The state after `commit`, as a killed run's folder: its store and the first `traced`
    // lines of its trace.
    crash_test::KilledRun Killed(long commit, long traced, const std::string& edit = {}) const {
        const fs::path file = dir.Path() / ("killed-" + std::to_string(commit) + ".sqlite3");
        fs::copy_file(dir.Path() / ("after-" + std::to_string(commit)), file,
                      fs::copy_options::overwrite_existing);
        if (!edit.empty()) {
            Sql(file, edit);
        }
        crash_test::KilledRun run;
        run.trace.assign(reference.begin(), reference.begin() + traced);
        run.store = crash_test::ReadStore(file);
        run.startTicks = startTicks;
        run.endTicks = crash_test::UtcNowTicks();
        return run;
    }

    // One commit (or none) of a script line, and a copy of the file after it.
    template <class Writes>
    void Step(long line, Writes writes) {
        trace_->SetScriptLine(line);
        const std::int64_t before = commits_;
        writes();
        for (const auto& commit : crash_test::ReadTrace(dir.Path() / "trace")) {
            if (commit.number > before) {
                commits_ = commit.number;
            }
        }
        fs::copy_file(Store(), dir.Path() / ("after-" + std::to_string(commits_)));
    }

    testing_support::ScopedTempDir dir;
    std::int64_t startTicks = crash_test::UtcNowTicks();
    std::vector<crash_test::Commit> reference;

private:
    std::unique_ptr<testing_support::Run> run_;
    TracingPreferenceStore* trace_ = nullptr;
    std::int64_t commits_ = 0;
};

TEST_F(CrashCheckTest, TheTraceHoldsEveryCommitWithItsLine) {
    ASSERT_EQ(reference.size(), 5u);
    EXPECT_EQ(reference[1].line, 2);
    EXPECT_EQ(reference[1].changes.size(), 4u) << "progress and coins, values and hashes";
    EXPECT_EQ(reference[2].line, 3);
    EXPECT_EQ(reference[3].line, 3);
    EXPECT_TRUE(crash_test::CheckReference({}, reference).empty());
}

// What a kill may leave, and what it may not: each case is a store as a kill (or a fault of the
// game or the file) would leave it, judged against the run's trace up to the kill.
TEST_F(CrashCheckTest, AKilledStoreIsTheLastTracedStateOrTheNextOne) {
    struct Case {
        const char* what;
        long commit;  // the state copied
        long traced;  // the lines the killed run's trace holds
        std::string edit;
        Fault fault;
    };
    const std::string money200 =
        "UPDATE prefs SET value = (SELECT value FROM prefs WHERE key = 'money_v') ";
    const Case cases[] = {
        {"at the last traced commit", 2, 2, "", Fault::None},
        {"one commit past the trace", 3, 2, "", Fault::None},
        {"before any commit", 0, 0, "", Fault::None},
        {"the skip's time, a commit past the trace", 5, 4, "", Fault::None},
        {"a traced commit lost", 1, 2, "", Fault::LostCommit},
        {"progress moved without its coins", 2, 2,
         "UPDATE prefs SET value = 'bc808c7bc70ec2a975467fbc28ea97d4' WHERE key = 'money_h';"
         "UPDATE prefs SET value = 150 WHERE key = 'money_v'",
         Fault::TornOutcome},
        {"another key", 2, 2, "INSERT INTO prefs VALUES('rated', 1)", Fault::OtherKey},
        {"a value edited without its hash", 2, 2,
         "UPDATE prefs SET value = 999 WHERE key = 'money_v'", Fault::Hash},
        {"a time from before the run", 5, 5,
         "UPDATE prefs SET value = '1' WHERE key = 'question_skip_time'", Fault::OtherKey},
        {"two commits past the trace", 3, 1, "", Fault::OtherKey},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto verdict = crash_test::Judge({}, reference, Killed(c.commit, c.traced, c.edit));
        EXPECT_EQ(verdict.fault, c.fault)
            << crash_test::FaultName(verdict.fault) << ": " << verdict.detail;
        if (c.fault == Fault::None) {
            EXPECT_EQ(verdict.state, c.commit);
        }
    }
}

TEST_F(CrashCheckTest, AFileThatIsNoStoreFailsToOpen) {
    std::ofstream(dir.Path() / "after-9") << "not a database at all, but long enough to look";
    EXPECT_EQ(crash_test::Judge({}, reference, Killed(9, 2)).fault, Fault::Open);
}

// A kill inside a write transaction leaves a journal; the game's open rolls it back, and the
// store holds the last committed state.
TEST_F(CrashCheckTest, AWriteCutShortIsRolledBackToTheLastCommit) {
    const fs::path live = dir.Path() / "after-2";
    const fs::path killed = dir.Path() / "mid-write.sqlite3";
    testing_support::CopyInterruptedWrite(live, killed);

    crash_test::KilledRun run;
    run.trace.assign(reference.begin(), reference.begin() + 2);
    run.store = crash_test::ReadStore(killed);
    run.endTicks = crash_test::UtcNowTicks();
    EXPECT_TRUE(run.store.hotJournal);
    const auto verdict = crash_test::Judge({}, reference, run);
    EXPECT_EQ(verdict.fault, Fault::None) << verdict.detail;
    EXPECT_EQ(verdict.state, 2);
}

// A game whose step tears an outcome fails the check of the reference itself: a right answer
// written as two commits, and a reset whose coins come after its progress.
TEST_F(CrashCheckTest, AStepThatTearsItsOutcomeFailsTheReference) {
    auto torn = reference;
    // The right answer's coins first, its progress in a commit of its own on the same line.
    crash_test::Commit progress = torn[1];
    progress.changes.erase("money_v");
    progress.changes.erase("money_h");
    torn[1].changes.erase("last_question_v");
    torn[1].changes.erase("last_question_h");
    torn.insert(torn.begin() + 2, progress);
    // A reset: progress to 0 first, then the coins.
    crash_test::Commit resetProgress{90, 9, {{"last_question_v", crash_test::Value(0)}}};
    crash_test::Commit resetMoney{91, 9, {{"money_v", crash_test::Value(0)}}};
    torn.push_back(resetProgress);
    torn.push_back(resetMoney);

    const auto problems = crash_test::CheckReference({}, torn);
    ASSERT_EQ(problems.size(), 3u);
    EXPECT_NE(problems[0].find("script line 2"), std::string::npos) << problems[0];
    EXPECT_NE(problems[1].find("script line 9"), std::string::npos) << problems[1];
    EXPECT_NE(problems[2].find("not a reset"), std::string::npos) << problems[2];
}

}  // namespace
