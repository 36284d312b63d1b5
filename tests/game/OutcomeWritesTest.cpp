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
    std::pair<int, int> StoredProgressAndMoney() {
        const testing_support::Run next(
            SqlitePreferenceStore::Open(file, SqlitePreferenceStore::Mode::ReadOnly));
        return {PrefHashedValContainer::GetInt(Constants::PrefLastQuestion)->Value(),
                MoneyHelper::GetMoney()};
    }
    int HeldProgress() const {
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

// The coins' write fails after the progress was written: neither reaches the file, and the
// game keeps agreeing with it: the same question, the same coins, no dialog.
TEST_F(OutcomeWritesTest, ARightAnswerWhoseCoinsCannotBeWrittenMovesNothing) {
    FaultyStore& store = UseFile("money_v");
    Play({Q("CAT"), Q("DOG")}, 0, 100);
    store.armed = true;
    Type(u"CAT");
    EXPECT_TRUE(harness.LogContains("disk full writing money_v"));
    EXPECT_TRUE(harness.DialogStack().empty());
    EXPECT_EQ(HeldProgress(), 0);
    EXPECT_EQ(MoneyHelper::GetMoney(), 100);
    EXPECT_EQ(Controller().Game()->GetQuestionNumber(), 1);
    EXPECT_EQ(StoredProgressAndMoney(), std::make_pair(0, 100));
}

// The same for a skip: the question done and the lock's time go together or not at all.
TEST_F(OutcomeWritesTest, ASkipWhoseTimeCannotBeWrittenMovesNothing) {
    FaultyStore& store = UseFile(WrongResultDialog::SkipTimePref);
    Play({Q("CAT"), Q("DOG")}, 0, 100);
    for (int i = 0; i < 3; ++i) {
        TypeWrong();
    }
    auto* wrong = Result<WrongResultDialog>();
    ASSERT_NE(wrong, nullptr);
    store.armed = true;
    EXPECT_THROW(wrong->OnRewardedVideoFinished(), std::runtime_error);
    EXPECT_FALSE(wrong->SkipUsed());
    EXPECT_EQ(HeldProgress(), 0);
    store.armed = false;
    EXPECT_EQ(StoredProgressAndMoney(), std::make_pair(0, 99));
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
