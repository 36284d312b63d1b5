#include <gtest/gtest.h>

#include "localization/Utf.h"

namespace {
TEST(UtfTest, RoundTripsEveryPlane) {
    const std::string text = "a\xC3\xA9\xD0\x96\xE2\x82\xAC\xF0\x9F\x98\x80";  // a é Ж € 😀
    const std::u16string units = Utf8ToUtf16(text);
    EXPECT_EQ(units, u"a\u00E9\u0416\u20AC\U0001F600");
    EXPECT_EQ(Utf16ToUtf8(units), text);
}

TEST(UtfTest, InvalidInputBecomesReplacementCharacters) {
    EXPECT_EQ(Utf8ToUtf16("x\x80y\xF0\x9F"), u"x\uFFFDy\uFFFD");
    const std::u16string lone = {u'a', char16_t{0xD800}, u'b', char16_t{0xDC00}};
    EXPECT_EQ(Utf16ToUtf8(lone),
              "a\xEF\xBF\xBD"
              "b\xEF\xBF\xBD");
}
}  // namespace
