/*
 * Checks engine::ToChars and engine::FromChars for double, first on fixed tables and then, where
 * the standard library offers its own floating-point versions, against those on random values.
 * Text and Parse wrap one call each and turn its result into something that compares by value. The
 * tables pin the exact spelling, how far a read goes and which error comes back. The random test
 * writes a value with the library, expects the same text from the engine, then has both read that
 * text.
 */
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <string_view>
#include <system_error>

#include "engine/NumberText.h"

namespace {

// The string is built from the returned end, so no terminator is needed in the buffer.
std::string Text(double value) {
    char buffer[64];
    const auto [end, ec] = engine::ToChars(buffer, buffer + sizeof buffer, value);
    EXPECT_EQ(ec, std::errc());
    return std::string(buffer, end);
}

TEST(NumberTextTest, WritesTheShortestTextThatReadsBack) {
    struct Case {
        double value;
        const char* text;
    };
    const Case cases[] = {
        {1.0, "1"},
        {0.5, "0.5"},
        {-2.25, "-2.25"},
        {100.0, "100"},
        {1e21, "1e+21"},
        {1e-7, "1e-07"},
        {0.001, "0.001"},
        {123456.0, "123456"},
        {0.1 + 0.2, "0.30000000000000004"},
        {1.2345678901234568e+20, "123456789012345683968"},  // every digit of a whole number
        {5e-324, "5e-324"},
        {std::numeric_limits<double>::max(), "1.7976931348623157e+308"},
        {0.0, "0"},
        {-0.0, "-0"},
        {std::numeric_limits<double>::infinity(), "inf"},
        {-std::numeric_limits<double>::infinity(), "-inf"},
    };
    for (const Case& c : cases) {
        // Comparing texts also tells -0 from 0, which are equal as doubles.
        EXPECT_EQ(Text(c.value), c.text);
    }
    // 0.125 needs five characters and the buffer holds three, so the call has to report the lack
    // of room.
    char small[3];
    EXPECT_EQ(engine::ToChars(small, small + sizeof small, 0.125).ec, std::errc::value_too_large);
}

struct Parsed {
    std::errc ec;
    std::ptrdiff_t consumed;
    double value;
};

// Consumed is counted from the start of the text: "-0.25s" gives 5, the s being left unread
// without an error.
Parsed Parse(std::string_view text) {
    double value = -7.0;  // what an error leaves
    const auto [end, ec] = engine::FromChars(text.data(), text.data() + text.size(), value);
    return {ec, end - text.data(), value};
}

TEST(NumberTextTest, ReadsWhatFromCharsReadsAndRefusesTheRest) {
    struct Case {
        const char* text;
        std::errc ec;
        std::ptrdiff_t consumed;
        double value;
    };
    // Rows that expect an error also expect -7, which shows the target was not written. Out of
    // range still consumes the number, 5 characters for "1e400", while an invalid text consumes
    // none.
    const Case cases[] = {
        {"2.5", std::errc(), 3, 2.5},
        {"-0.25s", std::errc(), 5, -0.25},
        {"1e3", std::errc(), 3, 1000.0},
        {"1e", std::errc(), 1, 1.0},    // an exponent without digits is not read
        {"1e+x", std::errc(), 1, 1.0},  //
        {".5", std::errc(), 2, 0.5},
        {"5.", std::errc(), 2, 5.0},
        {"0x10", std::errc(), 1, 0.0},  // no hexadecimal in the general format
        {"+1", std::errc::invalid_argument, 0, -7.0},
        {" 1", std::errc::invalid_argument, 0, -7.0},
        {"", std::errc::invalid_argument, 0, -7.0},
        {".", std::errc::invalid_argument, 0, -7.0},
        {"-", std::errc::invalid_argument, 0, -7.0},
        {"abc", std::errc::invalid_argument, 0, -7.0},
        {"1e400", std::errc::result_out_of_range, 5, -7.0},
        {"1e-400", std::errc::result_out_of_range, 6, -7.0},
        {"5e-324", std::errc(), 6, 5e-324},  // the smallest subnormal
        {"inf", std::errc(), 3, std::numeric_limits<double>::infinity()},
        {"-Infinity", std::errc(), 9, -std::numeric_limits<double>::infinity()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const Parsed parsed = Parse(c.text);
        EXPECT_EQ(parsed.ec, c.ec);
        EXPECT_EQ(parsed.consumed, c.consumed);
        EXPECT_EQ(parsed.value, c.value);
    }
    // A NaN equals nothing, itself included, so it can't be a row of the table. The seven
    // characters of "nan(x1)" are read and the z is left.
    const Parsed nan = Parse("nan(x1)z");
    EXPECT_EQ(nan.ec, std::errc());
    EXPECT_EQ(nan.consumed, 7);
    EXPECT_TRUE(std::isnan(nan.value));
}

#if defined(__cpp_lib_to_chars)
// Where the library has them, both answer alike on any double and any text around one.
TEST(NumberTextTest, AgreesWithTheLibraryOnRandomDoubles) {
    std::mt19937_64 random(7);
    for (int i = 0; i < 20000; ++i) {
        double value = 0.0;
        // Random bits reach huge, tiny and special values that arithmetic would seldom give.
        const std::uint64_t bits = random();
        std::memcpy(&value, &bits, sizeof value);
        // Even rounds use everyday sizes instead: a whole number below 100000 divided by 1 to
        // 1000.
        if (i % 2 == 0) {
            value =
                static_cast<double>(random() % 100000) / static_cast<double>(1 + random() % 1000);
        }
        char expected[64];
        const auto theirs = std::to_chars(expected, expected + sizeof expected, value);
        const std::string text(expected, theirs.ptr);
        // The text of a NaN is not compared, but the library's spelling of it is still read back
        // below.
        if (!std::isnan(value)) {
            ASSERT_EQ(Text(value), text) << i;
        }
        double read = 0.0;
        const auto from = std::from_chars(text.data(), text.data() + text.size(), read);
        const Parsed ours = Parse(text);
        ASSERT_EQ(ours.ec, from.ec) << text;
        ASSERT_EQ(ours.consumed, from.ptr - text.data()) << text;
        // On an error the two targets keep different start values, 0 and -7, so values are
        // compared only after a successful read.
        if (from.ec == std::errc() && !std::isnan(read)) {
            ASSERT_EQ(ours.value, read) << text;
        }
    }
}
#endif

}  // namespace
