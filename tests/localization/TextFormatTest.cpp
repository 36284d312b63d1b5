/*
 * Checks TextFormat::Format with text and integer arguments: placeholders and doubled braces are
 * replaced, zero specifiers pad integers, and a malformed format or missing argument throws
 * FormatError. The tests are independent calls without shared state.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "localization/TextFormat.h"

namespace {
TEST(TextFormatTest, ReplacesPlaceholdersAndBraces) {
    const std::vector<std::string> two = {"first", "second"};
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", ""},
        {"plain", "plain"},
        {"{0}", "first"},
        {"{1} {0}", "second first"},
        {"{0}{0}-{1}", "firstfirst-second"},
        {"{{0}} is {0}", "{0} is first"},
        {"}}{{", "}{"},
        {"{0:00}", "first"},  // a specifier on a text argument is ignored
    };
    for (const auto& [format, expected] : cases) {
        EXPECT_EQ(TextFormat::Format(format, two), expected) << format;
    }
}

TEST(TextFormatTest, PadsIntegersToTheSpecifiersWidth) {
    EXPECT_EQ(TextFormat::Format("{0:00}:{1:00}:{2:00}", {1LL, 5LL, 42LL}), "01:05:42");
    EXPECT_EQ(TextFormat::Format("{0:00}", {123LL}), "123");
    EXPECT_EQ(TextFormat::Format("{0:000}|{0}", {7LL}), "007|7");
    // The sign does not count towards the width, so -5 becomes -05.
    EXPECT_EQ(TextFormat::Format("{0:00}", {-5LL}), "-05");
    // The smallest value has no positive counterpart in its type, so formatting must not simply
    // negate it.
    EXPECT_EQ(TextFormat::Format("{0}", {LLONG_MIN}), "-9223372036854775808");
    EXPECT_EQ(TextFormat::Format("{0} has {1} coins", {std::string("Ann"), 200LL}),
              "Ann has 200 coins");
}

TEST(TextFormatTest, MisfitsAreFormatErrors) {
    const std::vector<std::string> one = {"a"};
    // The index of twenty nines does not fit into 64 bits and must be rejected, not wrapped around
    // to a valid one.
    for (const std::string format :
         {"{1}", "{0", "{", "}", "a}b", "{}", "{x}", "{0 }", "{99999999999999999999}", "{0:00"}) {
        EXPECT_THROW(TextFormat::Format(format, one), FormatError) << format;
    }
    EXPECT_THROW(TextFormat::Format("{0}", std::vector<std::string>{}), FormatError);
    EXPECT_THROW(TextFormat::Format("{0:0x}", {3LL}), FormatError);
}
}  // namespace
