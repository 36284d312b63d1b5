/*
 * Checks that each change of the player's progress reaches the store as one transaction and is
 * announced once, and how values already stored are judged when they are read. A store that can be
 * told to fail counts commits and lone writes, and a static listener counts the broadcasts. The
 * tests prepare values, zero the counters, run an operation and then compare the counters, the
 * balance and the question number. The last test works on plain stores in memory, where it plants
 * values directly and reads the log.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/Messenger.h"
#include "data/PrefHashedInt.h"
#include "data/PrefHashedValContainer.h"
#include "data/PrefsHelper.h"
#include "engine/Log.h"
#include "engine/PreferenceStore.h"
#include "engine/Resources.h"
#include "model/Constants.h"
#include "model/HintType.h"
#include "model/MoneyHelper.h"
#include "model/Progress.h"
#include "model/ThemeGame.h"
#include "support/FaultyStore.h"
#include "support/FreshState.h"

namespace {
namespace fs = std::filesystem;

class ProgressTest : public ::testing::Test {
protected:
    ProgressTest() : run_(MakeStore()) {
        UseThreeQuestions();
        Messenger::AddListener(Constants::BroadcastDataUpdated, OnBroadcast(&Heard));
        // The counter is static and keeps its value from one test to the next, so each test has to
        // start it again.
        heard = 0;
    }

    // The run takes ownership of the store; the raw pointer kept here lets the tests reach its
    // counters and its failing key.
    std::unique_ptr<engine::PreferenceStore> MakeStore() {
        auto store = std::make_unique<testing_support::FaultyStore>();
        store_ = store.get();
        return store;
    }
    static void Heard() { ++heard; }
    static void UseThreeQuestions() {
        engine::Resources::SetRoot(fs::path(PICQUIZ_TEST_DATA_DIR) / "fixtures/catalogues/three");
    }

    // Must stay declared before run_. MakeStore sets this pointer while run_ is being initialised,
    // and if it came later its own initialiser would set it back to null.
    testing_support::FaultyStore* store_ = nullptr;
    testing_support::Run run_;
    static inline int heard = 0;
};

// Every change of the progress is one transaction of the store and one "DataUpdated".
TEST_F(ProgressTest, EachOperationIsOneTransactionAndOneBroadcast) {
    // The snapshot is made on a separate store that goes away with the lambda, so its 500 coins
    // and question 2 can reach the fixture's store only through the import.
    const std::string snapshot = [] {
        const testing_support::FreshStore otherDevice;
        PrefHashedValContainer::GetInt("money")->SetValue(500);
        PrefHashedValContainer::GetInt("last_question")->SetValue(2);
        return Progress::Export();
    }();
    // Every case starts at question index 1 with 100 coins. Solving with 7 gives index 2 and 107
    // coins, solving with 0 moves on without a gain, and charging 3 leaves 97 coins on the same
    // question.
    const struct {
        const char* name;
        std::function<void(ThemeGame&)> operation;
        int question;  // afterwards
        int money;
    } cases[] = {
        {"a right answer", [](ThemeGame& game) { Progress::Solve(game, 7); }, 2, 107},
        {"a near answer", [](ThemeGame& game) { Progress::Solve(game, 0); }, 2, 100},
        {"a wrong answer", [](ThemeGame&) { Progress::Charge(3); }, 1, 97},
        {"a skip", [](ThemeGame& game) { Progress::Skip(game); }, 2, 100},
        {"a hint", [](ThemeGame& game) { Progress::HintUsed(game, HintType::FirstAndLast, 50); }, 1,
         50},
        {"a reset", [](ThemeGame&) { Progress::Reset(); }, 0, 0},
        {"a snapshot loaded", [&](ThemeGame&) { Progress::Import(snapshot); }, 2, 500},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PrefHashedValContainer::GetInt("last_question")->SetValue(1);
        PrefHashedValContainer::GetInt("money")->SetValue(100);
        ThemeGame game;
        // The preparation above writes to the store too, so the counters are zeroed only now.
        store_->commits = 0;
        store_->loneWrites = 0;
        heard = 0;
        c.operation(game);
        EXPECT_EQ(store_->commits, 1);
        EXPECT_EQ(store_->loneWrites, 0);
        EXPECT_EQ(heard, 1);
        // The question number counts from 1 and the stored index from 0.
        EXPECT_EQ(game.GetQuestionNumber() - 1, c.question);
        EXPECT_EQ(MoneyHelper::GetMoney(), c.money);
    }
}

TEST_F(ProgressTest, TheStartingCoinsComeOnceAtTheFirstQuestionWithNoCoins) {
    ThemeGame game;
    EXPECT_TRUE(Progress::GiveStartingMoney(game, 200));
    EXPECT_EQ(store_->commits, 1);
    EXPECT_EQ(heard, 1);
    // The balance is 200 now, so the condition no longer holds: nothing is added and no second
    // broadcast goes out.
    EXPECT_FALSE(Progress::GiveStartingMoney(game, 200));
    EXPECT_EQ(MoneyHelper::GetMoney(), 200);
    EXPECT_EQ(heard, 1);
}

// A write that fails leaves the store and the values in memory as they were, and tells no view.
TEST_F(ProgressTest, AFailedWriteChangesNothingAndTellsNobody) {
    PrefHashedValContainer::GetInt("money")->SetValue(100);
    ThemeGame game;
    // Solving changes both the question and the balance. Failing on the balance's hash shows that
    // the other values of the same transaction are not kept either.
    store_->failingKey = "money_h";
    heard = 0;
    EXPECT_THROW(Progress::Solve(game, 7), std::runtime_error);
    EXPECT_EQ(game.GetQuestionNumber(), 1);
    EXPECT_EQ(MoneyHelper::GetMoney(), 100);
    // Reads the store behind the failing one, to see what was really kept and not what the objects
    // in memory say.
    EXPECT_EQ(store_->Inner().GetInt("last_question_v", 0), 0);
    EXPECT_EQ(store_->Inner().GetInt("money_v", 0), 100);
    EXPECT_EQ(heard, 0);
}

// Exporting reads, it changes nothing.
TEST_F(ProgressTest, AnExportWritesNothingAndTellsNobody) {
    PrefHashedValContainer::GetInt("money")->SetValue(100);
    store_->commits = 0;
    heard = 0;
    // The name and the value are searched for as one piece, so a 100 belonging to another entry
    // does not pass.
    EXPECT_NE(Progress::Export().find("\"money\",\"value\":100"), std::string::npos);
    EXPECT_EQ(store_->commits, 0);
    EXPECT_EQ(heard, 0);
}

// The hash a stored value would have, written by the game.
std::string HashOf(const std::string& name, std::int32_t value) {
    // The class that checks the hash also makes it here, so the test holds no copy of how it is
    // computed.
    PrefHashedInt written(0, "", "0", name, {});
    written.SetValue(value);
    return written.Hash();
}

// A value the store holds that fails its hash check, or that keeps its hash but lies outside
// what the game can write, reads as its default the first time it is handed out, without
// failing the read; the log names it and the store, and the store keeps it until the value is
// next written. A value in range is read as it is.
TEST_F(ProgressTest, AStoredValueThatFailsItsCheckOrItsRangeReadsAsItsDefault) {
    const struct {
        const char* name;
        std::int32_t value;
        // True plants the hash the game itself would write, so only the range check can object;
        // false plants an empty one.
        bool goodHash;
        std::int32_t reads;
        const char* logged;  // null: nothing
    } cases[] = {
        {"money", 500, false, 0,
         "[PrefHashedValContainer] Check : 'money' from preference store 'memory': Hash value "
         "corrupted."},
        {"money", -100, true, 0,
         "[Progress] Check : 'money' in preference store 'memory' holds -100, outside 0 to "
         "2147483647: treated as tampered"},
        {"last_question", -5, true, 0,
         "[Progress] Check : 'last_question' in preference store 'memory' holds -5, outside 0 to "
         "3: treated as tampered"},
        {"last_question", 4, true, 0, "holds 4, outside 0 to 3"},
        {"last_question", 3, true, 3, nullptr},  // every question done
        {"money", 2'000'000'000, true, 2'000'000'000, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.value));
        std::vector<std::string> log;
        auto store = std::make_unique<engine::MemoryPreferenceStore>();
        // Taken before the pointer is moved into the run; the move hands over ownership and leaves
        // the object where it is, so the reference stays good.
        engine::MemoryPreferenceStore& stored = *store;
        const testing_support::Run run(std::move(store));
        // The upper limit of 3 for last_question comes from this catalogue: indexes 0 to 2 are its
        // questions and 3 means all are done.
        UseThreeQuestions();
        // Set before the first read, since that is when a rejected value is logged.
        engine::Debug::SetSink([&](const std::string& line) { log.push_back(line); });
        // Value and hash go straight into the store, past the game's own checks, and before
        // anything reads them.
        stored.SetInt(std::string(c.name) + "_v", c.value);
        stored.SetString(std::string(c.name) + "_h", c.goodHash ? HashOf(c.name, c.value) : "");

        // A rejected index of 4 falls back to 0, which shows as question number 1 and reads as 0
        // here; an accepted 3 shows as number 4.
        const int read = std::string(c.name) == "money" ? MoneyHelper::GetMoney()
                                                        : ThemeGame().GetQuestionNumber() - 1;
        EXPECT_EQ(read, c.reads);
        EXPECT_EQ(stored.GetInt(std::string(c.name) + "_v", 0), c.value);
        bool found = false;
        // With no expected text this stays false, and the log must then be empty altogether.
        for (const auto& line : log) {
            found = found || (c.logged && line.find(c.logged) != std::string::npos);
        }
        EXPECT_EQ(found, c.logged != nullptr);
        if (!c.logged) {
            // The message is evaluated only when the check fails, and then the log has a first
            // line to show.
            EXPECT_TRUE(log.empty()) << log.front();
        }
    }
}

}  // namespace
