/*
 * Tests the small parts of the game's model: question and hint records, preference names, the coin
 * balance, the timer of the video hint and the list helpers. Most tests call a function and
 * compare its result. Those for the balance and the timer use a fixture with a fresh store in
 * memory, so they can read or change stored values behind the helpers' backs. The clock is
 * replaced by a variable and the random generator gets a fixed seed, which keeps the results
 * repeatable.
 */
#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "data/PrefHashedValContainer.h"
#include "engine/Context.h"
#include "engine/PreferenceStore.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "model/CollectionUtils.h"
#include "model/Constants.h"
#include "model/HintContainer.h"
#include "model/HintHelper.h"
#include "model/MoneyHelper.h"
#include "model/Question.h"
#include "model/StaticHintTypeData.h"
#include "model/Tuple.h"
#include "support/FreshState.h"

namespace {
TEST(QuestionTest, OnlyFaceQuestionsSpanSeveralLines) {
    for (int type = 0; type <= 6; ++type) {
        const Question question("n", static_cast<QuestionType>(type), "s", "w");
        EXPECT_EQ(question.IsOneLine(), type != static_cast<int>(QuestionType::Face)) << type;
    }
    // 7 is one past the last accepted type. The whole expression is checked, so the throw may come
    // from the constructor or from the query.
    EXPECT_THROW(Question("n", static_cast<QuestionType>(7), "s", "w").IsOneLine(),
                 std::out_of_range);
}

TEST(ConstantsTest, WordSplitCharsIsAFreshCopy) {
    auto chars = Constants::WordSplitChars();
    ASSERT_EQ(chars, std::vector<char>{'|'});
    chars[0] = ' ';
    chars.push_back(',');
    EXPECT_EQ(Constants::WordSplitChars(), std::vector<char>{'|'});
}

TEST(StaticHintTypeDataTest, NamesCarryTheEnumeratorNameNotItsNumber) {
    // These strings name stored preferences, so a changed spelling would no longer find the values
    // saved under the old one.
    EXPECT_EQ(StaticHintTypeData::GetActivePrefName(HintType::RemoveRedundant),
              "active_hints_RemoveRedundant");
    EXPECT_EQ(StaticHintTypeData::GetAllPrefName(HintType::RandomLetter), "hints_RandomLetter");
    EXPECT_EQ(StaticHintTypeData::GetAllPrefName(HintType::FirstAndLast), "hints_FirstAndLast");
}

TEST(HintContainerTest, BuiltInTableInOrder) {
    const auto& hints = HintContainer::GetHints();
    ASSERT_EQ(hints.size(), 3u);
    // The table is one shared object, which is why GetHint can be checked by address below.
    EXPECT_EQ(&HintContainer::GetHints(), &hints);
    const int prices[] = {30, 50, 100};
    for (std::size_t i = 0; i < hints.size(); ++i) {
        EXPECT_EQ(hints[i].Type(), AllHintTypes[i]);
        EXPECT_EQ(hints[i].Price(), prices[i]);
        EXPECT_EQ(HintContainer::GetHint(AllHintTypes[i]), &hints[i]);
    }
    EXPECT_EQ(hints[1].SpriteName(), "first_and_last");
    EXPECT_EQ(hints[1].TitleKey(), "Hint_first_and_last_title");
    EXPECT_EQ(hints[1].DescriptionKey(), "Hint_first_and_last_description");
    EXPECT_EQ(hints[1].WatchDescriptionKey(), "Hint_first_and_last_description_watch");
    // A type that is not in the table gives a null pointer and no exception, so a caller has to
    // test the result.
    EXPECT_EQ(HintContainer::GetHint(static_cast<HintType>(3)), nullptr);
}

// Gives each test a store of its own. The pointer is taken from fresh_, so it must stay declared
// after it: members are initialised in the order of their declaration.
class MoneyAndTimerTest : public ::testing::Test {
protected:
    testing_support::FreshStore fresh_;
    engine::MemoryPreferenceStore* store_ = &fresh_.Store();
};

TEST_F(MoneyAndTimerTest, AddMoneyClampsAndStoresEveryTime) {
    EXPECT_EQ(MoneyHelper::GetMoney(), 0);
    EXPECT_EQ(MoneyHelper::AddMoney(30), 30);
    // 30 - 50 would be -20; the balance stops at 0.
    EXPECT_EQ(MoneyHelper::AddMoney(-50), 0);
    EXPECT_EQ(MoneyHelper::GetMoney(), 0);
    // The fallback of -1 tells a stored 0 from a value that was never written.
    EXPECT_EQ(store_->GetInt("money_v", -1), 0);

    MoneyHelper::AddMoney(12);
    // Adding 0 leaves the balance at 12 but must still save, so the count is taken first.
    const int saves = store_->SaveCount();
    EXPECT_EQ(MoneyHelper::AddMoney(0), 12);
    EXPECT_GT(store_->SaveCount(), saves);

    // 12 plus the largest 32-bit value would overflow; the sum has to stop at the maximum.
    EXPECT_EQ(MoneyHelper::AddMoney(std::numeric_limits<std::int32_t>::max()),
              std::numeric_limits<std::int32_t>::max());
    // The maximum plus the minimum is -1, which again ends at 0.
    EXPECT_EQ(MoneyHelper::AddMoney(std::numeric_limits<std::int32_t>::min()), 0);
}

// The balance is checked as it is handed out: a tampered one reads 0 without failing the read.
TEST_F(MoneyAndTimerTest, TamperedBalanceReadsZero) {
    // Only the value is written here, without a matching hash, so the check fails.
    store_->SetInt("money_v", 500);
    EXPECT_EQ(MoneyHelper::GetMoney(), 0);
    EXPECT_EQ(store_->GetInt("money_v", -1), 500) << "until it is next written";
}

TEST_F(MoneyAndTimerTest, VideoHintLockLastsOneHourFromTheStoredTime) {
    // With no stored time the getter gives 0, which counts as a lock that ran out long ago.
    EXPECT_EQ(HintHelper::GetHintForVideoWatchTime(), 0);
    EXPECT_LE(HintHelper::GetTimerDeltaTicks(HintHelper::GetHintForVideoWatchTime()), 0);

    std::int64_t now = 638'400'000'000'000'000;
    // The source reads the variable by reference, so the test moves the clock just by adding to
    // it.
    engine::Time::SetUtcNowSource([&] { return now; });
    HintHelper::SetHintForVideoWatchTime();
    // The tick count does not fit in 32 bits; it is stored as decimal text.
    EXPECT_EQ(store_->GetString("hint_for_video_watch_time", ""), "638400000000000000");
    // The delta is the stored time plus one hour minus now: a full hour at first, and 0 once the
    // clock has moved on by an hour.
    EXPECT_EQ(HintHelper::GetTimerDeltaTicks(HintHelper::GetHintForVideoWatchTime()),
              Constants::TicksPerHour);
    now += Constants::TicksPerHour;
    EXPECT_EQ(HintHelper::GetTimerDeltaTicks(HintHelper::GetHintForVideoWatchTime()), 0);
    // A stored time edited to the far end of the range saturates instead of wrapping around.
    EXPECT_EQ(HintHelper::GetTimerDeltaTicks(std::numeric_limits<std::int64_t>::max()),
              std::numeric_limits<std::int64_t>::max() - now);
    // Adding an hour here would wrap to a negative number and make the lock look expired.
    EXPECT_GT(HintHelper::GetTimerDeltaTicks(std::numeric_limits<std::int64_t>::max() - 5), 0);
}

TEST(CollectionUtilsTest, ShuffleIsAUniformPermutation) {
    const engine::Context run;  // the shared random generator is the run's
    engine::Random::Seed(1234);
    std::map<std::vector<int>, int> seen;
    for (int i = 0; i < 6000; ++i) {
        // Every round starts from the same order, so each of the six permutations is expected 6000
        // / 6 times.
        std::vector<int> list = {1, 2, 3};
        CollectionUtils::Shuffle(list);
        ++seen[list];
    }
    ASSERT_EQ(seen.size(), 6u);
    for (const auto& [order, count] : seen) {
        EXPECT_GT(count, 800);  // 1000 expected each; a biased shuffle lands far off
        EXPECT_LT(count, 1200);
    }
    std::vector<int> empty;
    CollectionUtils::Shuffle(empty);
    EXPECT_TRUE(empty.empty());
}

TEST(CollectionUtilsTest, SubArrayAndShiftArray) {
    const std::vector<int> data = {0, 1, 2, 3, 4, 5};
    EXPECT_EQ(CollectionUtils::SubArray(data, 2, 3), (std::vector<int>{2, 3, 4}));
    // A start equal to the size is allowed as long as the length is 0.
    EXPECT_EQ(CollectionUtils::SubArray(data, 6, 0), std::vector<int>{});
    // 4 + 3 is 7, past the six elements.
    EXPECT_THROW(CollectionUtils::SubArray(data, 4, 3), std::out_of_range);
    EXPECT_THROW(CollectionUtils::SubArray(data, -1, 1), std::out_of_range);

    const std::vector<char> word = {'a', 'b', 'c'};
    EXPECT_EQ(CollectionUtils::ShiftArray(word, 0), word);
    EXPECT_EQ(CollectionUtils::ShiftArray(word, 1), (std::vector<char>{'c', 'a', 'b'}));
    // The shift wraps around the length: 5 steps on three elements are the same as 2, and each
    // step moves the last element to the front.
    EXPECT_EQ(CollectionUtils::ShiftArray(word, 5), (std::vector<char>{'b', 'c', 'a'}));
    // An empty list has no length to wrap around, so it must be handled without dividing by its
    // size.
    EXPECT_EQ(CollectionUtils::ShiftArray(std::vector<char>{}, 2), std::vector<char>{});
}

TEST(CollectionUtilsTest, GetKeyByValueFindsTheFirstKeyOrThrows) {
    // A std::map is walked in ascending key order, so "x" is found at 2 before 3, whatever the
    // order written here.
    const std::map<int, std::string> dict = {{3, "x"}, {1, "y"}, {2, "x"}};
    EXPECT_EQ(CollectionUtils::GetKeyByValue(dict, std::string("x")), 2);
    EXPECT_EQ(CollectionUtils::GetKeyByValue(dict, std::string("y")), 1);
    try {
        CollectionUtils::GetKeyByValue(dict, std::string("z"));
        ADD_FAILURE() << "found";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Dictionary did not contains value.");
    }
}

TEST(TupleTest, KeepsBothItems) {
    const Tuple<std::string, std::vector<int>> tuple("key", {1, 2});
    EXPECT_EQ(tuple.Item1(), "key");
    EXPECT_EQ(tuple.Item2(), (std::vector<int>{1, 2}));
    // The extra parentheses keep the macro from splitting its arguments at the commas inside the
    // template's angle brackets.
    EXPECT_EQ(tuple, (Tuple<std::string, std::vector<int>>("key", {1, 2})));
}
}  // namespace
