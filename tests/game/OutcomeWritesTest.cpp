#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <utility>

#include "ThemeSceneFixture.h"
#include "data/PrefHashedValContainer.h"
#include "data/PrefsHelper.h"
#include "model/Constants.h"
#include "model/IGame.h"
#include "platform/sqlite/SqlitePreferenceStore.h"
#include "support/FaultyStore.h"
#include "support/FreshState.h"
#include "support/ScopedTempDir.h"
#include "support/SmallFilesystem.h"

namespace {

using game_test::Q;
using platform::SqlitePreferenceStore;
using testing_support::FaultyStore;

class OutcomeWritesTest : public game_test::ThemeSceneTest {
protected:
    // The file goes before the harness: the game lets go of it first.
    ~OutcomeWritesTest() override { engine::Prefs::Install(nullptr); }

    // The game plays over the store file; `failingKey` fails once armed.
    FaultyStore& UseFile(const std::string& failingKey = {}) {
        auto store = std::make_unique<FaultyStore>(SqlitePreferenceStore::Open(file));
        store->failingKey = failingKey;
        store->armed = false;
        FaultyStore& installed = *store;
        engine::Prefs::Install(std::move(store));
        return installed;
    }
    // What the next start of the game would find in the file: a run of its own over it.
    std::pair<int, int> StoredProgressAndMoney() { return StoredProgressAndMoney(file); }
    static std::pair<int, int> StoredProgressAndMoney(const std::filesystem::path& file) {
        const testing_support::Run next(
            SqlitePreferenceStore::Open(file, SqlitePreferenceStore::Mode::ReadOnly));
        return {PrefHashedValContainer::GetInt(Constants::PrefLastQuestion)->Value(),
                MoneyHelper::GetMoney()};
    }
    static int HeldProgress() {
        return PrefHashedValContainer::GetInt(Constants::PrefLastQuestion)->Value();
    }

    const testing_support::ScopedTempDir dir{"pq-outcome"};
    const std::filesystem::path file = dir / "prefs.sqlite3";
};

// A right answer's progress and coins are on disk when the answer is judged.
TEST_F(OutcomeWritesTest, ARightAnswerIsOnDiskAtOnce) {
    UseFile();
    Play({Q("CAT"), Q("DOG")}, 0, 100);
    Type(u"CAT");
    ASSERT_EQ(harness.DialogStack(), std::vector<std::string>{"RightResultDialog"});
    {
        const auto disk = SqlitePreferenceStore::Open(file, SqlitePreferenceStore::Mode::ReadOnly);
        EXPECT_EQ(disk->GetInt("last_question_v", -1), 1);
        EXPECT_EQ(disk->GetInt("money_v", -1), 103);
    }
    EXPECT_EQ(StoredProgressAndMoney(), std::make_pair(1, 103));
}

// The disk fills as an answer is judged (the coins' write fails after the progress's): neither
// reaches the file, the player is told why, and the game keeps agreeing with the file: the same
// question, the same coins, no dialog, the letters in their slots and not judged. Once the disk
// has room, the same answer, a letter put back, is judged and saved.
TEST_F(OutcomeWritesTest, AnAnswerThatCannotBeSavedMovesNothingAndIsJudgedAgainLater) {
    const struct {
        const char* name;
        Question question;
        std::u16string typed;  // '?' a wrong letter
        const char* dialog;
        std::pair<int, int> saved;  // progress and coins once it is saved
    } cases[] = {
        {"right", Q("CAT"), u"CAT", "RightResultDialog", {1, 103}},
        {"near", Q("CAT"), u"CA?", "NormResultDialog", {1, 100}},
        {"wrong", Q("CAT"), u"C??", "WrongResultDialog", {0, 99}},
        {"right, Missing", Q("CAT", QuestionType::Missing), u"CAT", "RightResultDialog", {1, 103}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Near has no coins to write: its progress is what fails.
        FaultyStore& store =
            UseFile(std::string(c.dialog) == "NormResultDialog" ? "last_question_h" : "money_v");
        Play({c.question, Q("DOG")}, 0, 100);
        store.armed = true;
        const auto type = [&](std::u16string_view letters) {
            for (const char16_t letter : letters) {
                if (letter == u'?') {
                    TypeWrong();
                } else {
                    Type(std::u16string(1, letter));
                }
            }
            harness.Wait(ThemeGameSceneController::SolvedPictureSeconds + 0.1f);
        };
        type(c.typed);
        EXPECT_EQ(harness.ToastText(), "Could not save your progress: the disk is full");
        EXPECT_TRUE(harness.LogContains(" : not saved: disk full writing "));
        EXPECT_TRUE(harness.DialogStack().empty());
        EXPECT_EQ(HeldProgress(), 0);
        EXPECT_EQ(MoneyHelper::GetMoney(), 100);
        EXPECT_EQ(Controller().Game()->GetQuestionNumber(), 1);
        EXPECT_EQ(States(), std::vector<AnswerLetter::State>(3, AnswerLetter::State::Default));
        EXPECT_FALSE(Controller().Disabled());
        EXPECT_EQ(StoredProgressAndMoney(), std::make_pair(0, 100));

        store.armed = false;
        const std::u16string last = c.typed.substr(2);
        harness.Tap(Slots().back()->gameObject());  // the last letter goes home, and back
        harness.Wait(0.2f);
        type(last);
        EXPECT_EQ(harness.DialogStack(), std::vector<std::string>{c.dialog});
        EXPECT_EQ(StoredProgressAndMoney(), c.saved);
        engine::Prefs::Install(nullptr);
    }
}

// The same for a skip: the question done and the lock's time go together or not at all, and
// the skip is offered again.
TEST_F(OutcomeWritesTest, ASkipWhoseTimeCannotBeWrittenMovesNothing) {
    FaultyStore& store = UseFile(WrongResultDialog::SkipTimePref);
    Play({Q("CAT"), Q("DOG")}, 0, 100);
    for (int i = 0; i < 3; ++i) {
        TypeWrong();
    }
    auto* wrong = Result<WrongResultDialog>();
    ASSERT_NE(wrong, nullptr);
    store.armed = true;
    wrong->OnRewardedVideoFinished();
    EXPECT_EQ(harness.ToastText(), "Could not save your progress: the disk is full");
    EXPECT_FALSE(wrong->SkipUsed());
    EXPECT_TRUE(wrong->SkipAllowed());
    EXPECT_EQ(HeldProgress(), 0);
    store.armed = false;
    EXPECT_EQ(StoredProgressAndMoney(), std::make_pair(0, 99));
}

// The same on a real disk that fills up during play: SQLite's own full-disk error reaches the
// player by name, and once there is room again the answer is saved.
TEST_F(OutcomeWritesTest, ADiskThatFillsDuringPlayKeepsTheAnswerForLater) {
    testing_support::SmallFilesystem disk;
    if (!disk.Mounted()) {
        GTEST_SKIP() << "no small filesystem to fill: " << disk.Why();
    }
    const auto onDisk = disk.Path() / "prefs.sqlite3";
    engine::Prefs::Install(SqlitePreferenceStore::Open(onDisk));
    Play({Q("CAT"), Q("DOG")}, 0, 100);
    disk.Fill();
    Type(u"CAT");
    EXPECT_EQ(harness.ToastText(), "Could not save your progress: the disk is full");
    EXPECT_TRUE(harness.DialogStack().empty());
    EXPECT_EQ(HeldProgress(), 0);
    EXPECT_EQ(MoneyHelper::GetMoney(), 100);
    EXPECT_EQ(StoredProgressAndMoney(onDisk), std::make_pair(0, 100));

    disk.Free();
    harness.Tap(Slots().back()->gameObject());
    harness.Wait(0.2f);
    Type(u"T");
    EXPECT_EQ(harness.DialogStack(), std::vector<std::string>{"RightResultDialog"});
    EXPECT_EQ(StoredProgressAndMoney(onDisk), std::make_pair(1, 103));
    engine::Prefs::Install(nullptr);
}

TEST_F(OutcomeWritesTest, ASkipIsOnDiskAtOnce) {
    UseFile();
    Play({Q("CAT"), Q("DOG")}, 0, 100);
    for (int i = 0; i < 3; ++i) {
        TypeWrong();
    }
    const std::int64_t at = harness.NowTicks();
    Result<WrongResultDialog>()->OnRewardedVideoFinished();
    const auto disk = SqlitePreferenceStore::Open(file, SqlitePreferenceStore::Mode::ReadOnly);
    EXPECT_EQ(disk->GetInt("last_question_v", -1), 1);
    EXPECT_EQ(disk->GetString(WrongResultDialog::SkipTimePref, ""), std::to_string(at));
}

}  // namespace
