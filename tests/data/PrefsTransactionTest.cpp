#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>

#include "data/PrefHashedValContainer.h"
#include "data/PrefsHelper.h"
#include "data/PrefsTransaction.h"
#include "support/FaultyStore.h"
#include "support/FreshState.h"

namespace {

// An error between the writes of a transaction: the store and the values held in memory are
// both as they were before it, a value that failed its check included.
TEST(PrefsTransactionTest, AnErrorPutsTheStoreAndTheHeldValuesBack) {
    testing_support::FreshStore fresh;
    PrefHashedValContainer::GetInt("money")->SetValue(150);
    fresh.Store().SetString("last_question_v", "abc");  // edited by hand: no number at all
    const auto tampered = PrefHashedValContainer::GetInt("last_question");
    const auto held = PrefHashedValContainer::GetInt("money");
    try {
        PrefsTransaction writes({"money", "last_question"});
        held->SetValue(300);
        PrefsHelper::SetTime("question_skip_time", 42);
        throw std::runtime_error("the next write fails");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(held->Value(), 150);
    EXPECT_EQ(fresh.Store().GetInt("money_v", -1), 150);
    EXPECT_FALSE(fresh.Store().HasKey("question_skip_time"));
    EXPECT_THROW(tampered->Value(), std::runtime_error) << "still fails its check";
}

// The store fails the last write of a reset (the coins): the progress is not reset alone, on disk
// or in memory.
TEST(PrefsTransactionTest, AResetCutShortChangesNothing) {
    auto owned = std::make_unique<testing_support::FaultyStore>();
    testing_support::FaultyStore& store = *owned;
    const testing_support::Run run(std::move(owned));
    PrefHashedValContainer::GetInt("last_question")->SetValue(12);
    PrefHashedValContainer::GetInt("money")->SetValue(150);
    store.failingKey = "money_v";

    EXPECT_THROW(PrefHashedValContainer::Reset(), std::runtime_error);

    EXPECT_EQ(store.GetInt("last_question_v", -1), 12);
    EXPECT_EQ(store.GetInt("money_v", -1), 150);
    EXPECT_EQ(PrefHashedValContainer::GetInt("last_question")->Value(), 12);
    EXPECT_EQ(PrefHashedValContainer::GetInt("money")->Value(), 150);
}

TEST(PrefsTransactionTest, CommittedWritesStay) {
    testing_support::FreshStore fresh;
    {
        PrefsTransaction writes({"money"});
        PrefHashedValContainer::GetInt("money")->SetValue(5);
        PrefsHelper::SetTime("open_word_time", 9);
        writes.Commit();
    }
    EXPECT_EQ(PrefHashedValContainer::GetInt("money")->Value(), 5);
    EXPECT_EQ(fresh.Store().GetInt("money_v", -1), 5);
    EXPECT_EQ(PrefsHelper::GetTime("open_word_time"), 9);
}

}  // namespace
