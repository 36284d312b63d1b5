/*
 * Checks the upper-casing of single code points and the conversion between UTF-8 and UTF-16 in
 * both directions, for well-formed and malformed text.
 */
#include <gtest/gtest.h>

#include "localization/Utf.h"

namespace {
// What the keyboard's letters become: the capitals the pools hold, in both alphabets.
TEST(UtfTest, UpperCaseLetterCoversBothAlphabetsAndLeavesTheRest) {
    const struct {
        char32_t in;
        char32_t out;
    } cases[] = {
        {U'a', U'A'},           {U'z', U'Z'},
        {U'Q', U'Q'},           {U'\u0430', U'\u0410'},
        {U'\u044F', U'\u042F'}, {U'\u0436', U'\u0416'},  // а я ж
        {U'\u0451', U'\u0401'}, {U'\u0401', U'\u0401'},  // ё Ё
        {U'\u042D', U'\u042D'}, {U'7', U'7'},
        {U' ', U' '},           {U'\u00DF', U'\u00DF'},
        {U'\u0450', U'\u0450'}, {U'`', U'`'},
        {U'{', U'{'},           {U'\U0001F600', U'\U0001F600'},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(UpperCaseLetter(c.in), c.out) << static_cast<unsigned>(c.in);
    }
}

TEST(UtfTest, RoundTripsEveryPlane) {
    const std::string text = "a\xC3\xA9\xD0\x96\xE2\x82\xAC\xF0\x9F\x98\x80";  // a é Ж € 😀
    const std::u16string units = Utf8ToUtf16(text);
    // The emoji lies beyond U+FFFF and takes a surrogate pair, so five characters become six
    // units.
    EXPECT_EQ(units, u"a\u00E9\u0416\u20AC\U0001F600");
    EXPECT_EQ(Utf16ToUtf8(units), text);
}

TEST(UtfTest, InvalidInputBecomesReplacementCharacters) {
    // The stray \x80 gives one replacement character, and the cut-off sequence at the end gives
    // one for its two bytes together.
    EXPECT_EQ(Utf8ToUtf16("x\x80y\xF0\x9F"), u"x\uFFFDy\uFFFD");
    const std::u16string lone = {u'a', char16_t{0xD800}, u'b', char16_t{0xDC00}};
    // The expected literal is split because the letter b would otherwise be read as another hex
    // digit of \xBD.
    EXPECT_EQ(Utf16ToUtf8(lone),
              "a\xEF\xBF\xBD"
              "b\xEF\xBF\xBD");
}
}  // namespace
