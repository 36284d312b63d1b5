#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "game/StringUtils.h"

namespace {

using Words = StringUtils::Words;
constexpr int Largest = std::numeric_limits<int>::max();

TEST(StringUtilsTest, WordDifferenceComparesPositionAgainstPosition) {
    struct Case {
        std::u16string typed;
        std::u16string answer;
        int diff;
    };
    const std::vector<Case> cases = {
        {u"CAT", u"CAT", 0},
        {u"CAT", u"CATS", 1},  // the length
        {u"CAT", u"CAR", 1},
        {u"CAT", u"ACT", 2},  // no search for moved letters
        {u"ABC", u"BC", 3},   // 1 for the length, 2 for the shifted positions
        {u"", u"CAT", 3},
        {u"cat", u"CAT", 3},                                            // no case folding
        {u"\u0417\u0418\u041c\u0410", u"\u042d\u0418\u041c\u0410", 0},  // capital ZE for capital E
        {u"\u042d", u"\u0417", 0},                                      // and the reverse
        {u"\u0437", u"\u044d", 1},  // the small forms are not paired
        {u"\u0417", u"\u0415", 1},  // nor is ZE with any other E
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StringUtils::GetDiffCount(c.typed, c.answer), c.diff)
            << "case " << (&c - cases.data());
    }
}

TEST(StringUtilsTest, WordListDifferenceWithAndWithoutRotations) {
    struct Case {
        Words typed;
        Words answer;
        int plain;
        int rotated;
    };
    const std::vector<Case> cases = {
        {{u"NIGHT", u"DAY"}, {u"DAY", u"NIGHT"}, 10, 0},
        {{u"CAT", u"DOG"}, {u"CAT", u"DOG"}, 0, 0},
        {{u"A", u"C", u"B"}, {u"A", u"B", u"C"}, 2, 2},  // not a rotation: the best one counts
        {{u"B", u"C", u"A"}, {u"A", u"B", u"C"}, 3, 0},
        {{u"CAT", u"DOG"}, {}, 6, Largest},  // no reference: every typed letter, or none tried
        {{u"CAT", u"DOG", u"OWL"}, {u"CAT", u"DOG"}, 3, 3},  // an extra typed word counts whole
        {{u"CAT"}, {u"CAT", u"HORSE"}, 5, 5},                // an unmatched answer word too
        {{u"HORSE"}, {u"CAT", u"HORSE"}, 10, 3},             // rotated: HORSE paired, CAT left over
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StringUtils::GetDiffCount(c.typed, c.answer, false), c.plain)
            << "case " << (&c - cases.data());
        EXPECT_EQ(StringUtils::GetDiffCount(c.typed, c.answer, true), c.rotated)
            << "case " << (&c - cases.data());
    }
}

TEST(StringUtilsTest, BestShiftIsTheSmallestOfTheBest) {
    EXPECT_EQ(StringUtils::GetMinDiffShift({u"NIGHT", u"DAY"}, {u"DAY", u"NIGHT"}), 1);
    EXPECT_EQ(StringUtils::GetMinDiffShift({u"C", u"A", u"B"}, {u"A", u"B", u"C"}), 2);
    EXPECT_EQ(StringUtils::GetMinDiffShift({u"AB", u"AB"}, {u"AB", u"AB"}), 0);  // a tie
    EXPECT_EQ(StringUtils::GetMinDiffShift({u"X", u"Y"}, {u"A", u"B"}), 0);      // all equal
    EXPECT_EQ(StringUtils::GetMinDiffShift({u"CAT"}, {}), 0);
}

TEST(StringUtilsTest, JoinPutsTheSeparatorBetweenOnly) {
    EXPECT_EQ(StringUtils::Join(u"", {u"AB", u"CD"}), u"ABCD");
    EXPECT_EQ(StringUtils::Join(u"|", {u"AB", u"", u"CD"}), u"AB||CD");
    EXPECT_EQ(StringUtils::Join(u"|", {u"AB"}), u"AB");
    EXPECT_EQ(StringUtils::Join(u"|", {}), u"");
}

}  // namespace
