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
#include "support/FreshState.h"
#include "support/ScopedTempDir.h"

namespace {

using game_test::Q;
using platform::SqlitePreferenceStore;

// The game's SQLite store, failing the write of one key as a full disk or a killed process
// would in the middle of an outcome's writes.
class OneKeyFails final : public engine::PreferenceStore {
public:
    OneKeyFails(std::unique_ptr<SqlitePreferenceStore> inner, std::string failingKey)
        : inner_(std::move(inner)), failingKey_(std::move(failingKey)) {}
    bool HasKey(const std::string& key) const override { return inner_->HasKey(key); }
    std::int32_t GetInt(const std::string& key, std::int32_t def) const override {
        return inner_->GetInt(key, def);
    }
    std::string GetString(const std::string& key, const std::string& def) const override {
        return inner_->GetString(key, def);
    }
    void SetInt(const std::string& key, std::int32_t value) override {
        Check(key);
        inner_->SetInt(key, value);
    }
    void SetString(const std::string& key, const std::string& value) override {
        Check(key);
        inner_->SetString(key, value);
    }
    void DeleteKey(const std::string& key) override { inner_->DeleteKey(key); }
    void Save() override { inner_->Save(); }
    void BeginBatch() override { inner_->BeginBatch(); }
    void CommitBatch() override { inner_->CommitBatch(); }
    void RollbackBatch() noexcept override { inner_->RollbackBatch(); }

    bool armed = false;

private:
    void Check(const std::string& key) const {
        if (armed && key == failingKey_) {
            throw std::runtime_error("disk full writing " + key);
        }
    }

    std::unique_ptr<SqlitePreferenceStore> inner_;
    std::string failingKey_;
};

class OutcomeWritesTest : public game_test::ThemeSceneTest {
protected:
    // The file goes before the harness: the game lets go of it first.
    ~OutcomeWritesTest() override { engine::Prefs::Install(nullptr); }

    // The game plays over the store file; `failingKey` fails once armed.
    OneKeyFails& UseFile(const std::string& failingKey = {}) {
        auto store = std::make_unique<OneKeyFails>(SqlitePreferenceStore::Open(file), failingKey);
        OneKeyFails& installed = *store;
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
    OneKeyFails& store = UseFile("money_v");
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
    OneKeyFails& store = UseFile(WrongResultDialog::SkipTimePref);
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
