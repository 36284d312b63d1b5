/*
 * Feeds byte strings to PropertiesUtils::Load and compares the filled TextTable, or the
 * std::invalid_argument thrown, with the expected result. Hand-written cases cover separators,
 * escapes, continuations, encodings and invalid bytes. Generated inputs then cover size and
 * unusual mixtures, and the last test takes its expected results from ReadPropertiesByReference.
 * Entries read before a failure count as part of the result, so several tests look at the table
 * after an exception.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "ReferencePropertiesReader.h"
#include "localization/PropertiesUtils.h"
#include "localization/Utf.h"

namespace {
using Entries = std::map<std::string, std::string>;

// Loads into an empty table and copies it to a sorted map, so comparisons do not depend on the
// order of entries. An exception from Load passes through to the test.
Entries Read(const std::string& bytes) {
    TextTable table;
    PropertiesUtils::Load(table, bytes);
    return Entries(table.begin(), table.end());
}

struct Case {
    std::vector<std::string> inputs;  // each read alone must give `expected`
    Entries expected;
};

TEST(PropertiesUtilsTest, ReadsEntriesAsTheFormatDefines) {
    // The length is given because a string built from the bare literal would stop at the zero and
    // be empty.
    const std::string nul("\0", 1);
    // The first separator ends the key and later ones are text, so "a=b=c" gives "a" and "b=c".
    // White space around the separator is dropped, but at the end of a text it is kept. A
    // backslash as the very last character of the input adds a NUL to the text.
    const std::vector<Case> cases = {
        {{"key=value", "key = value", "key:value", "key : value", "key value", "key\t  value"},
         {{"key", "value"}}},
        {{"key", "key=", "key =  ", "key\n"}, {{"key", ""}}},
        {{"=value"}, {{"", "value"}}},
        {{"=", "=\n", " = "}, {{"", ""}}},
        {{"a=b=c", "a b=c", "a:b=c"}, {{"a", "b=c"}}},
        {{"key=value   "}, {{"key", "value   "}}},
        {{"# comment", "! comment", "   # comment", "\t! comment=x", "#a=b\n\n  \n\t\n"}, {}},
        {{"key=#x", "key #x", "key=\\#x"}, {{"key", "#x"}}},
        {{"a\\ b=c", "a\\ b c", "a\\u0020b=c"}, {{"a b", "c"}}},
        {{"key=one\\\n   two", "key=one\\\r   two", "key=one\\\r\n   two", "key=one\\\n\ttwo"},
         {{"key", "onetwo"}}},
        {{"key=\\u0041\\u00e9", "key=\\u0041\\u00E9", "key=A\xC3\xA9"}, {{"key", "A\xC3\xA9"}}},
        {{"key=a\\tb\\nc\\\\d\\:e"}, {{"key", "a\tb\nc\\d:e"}}},
        {{"key=\\b\\f\\r\\q"}, {{"key", "\b\f\rq"}}},
        {{"key=abc\\"}, {{"key", "abc" + nul}}},
        {{"", "\n\n", "   \n\t\n", "\r\n\r\n"}, {}},
        // Several lines with each kind of line end.
        {{"a=1\nb=2\n", "a=1\rb=2\r", "a=1\r\nb=2\r\n", "# x\na=1\n! y\nb=2"},
         {{"a", "1"}, {"b", "2"}}},
        // Escaped separators and white space belong to the key or text.
        {{"a\\=b=c", "a\\u003db=c", "a\\=b c"}, {{"a=b", "c"}}},
        {{"a\\:b:c"}, {{"a:b", "c"}}},
        {{"key=\\ x", "key \\ x"}, {{"key", " x"}}},
        // A '#' that is not at the start of a line is text, also on a continuation line.
        {{"key=a\\\n  #b"}, {{"key", "a#b"}}},
        // U+2028 and U+0085 are white space but do not end a line.
        {{"key\xE2\x80\xA8value", "key\xC2\x85value"}, {{"key", "value"}}},
        // Escaped surrogates: a pair makes one character, a lone half becomes U+FFFD.
        {{"k=\\ud83d\\ude00", "k=\xF0\x9F\x98\x80"}, {{"k", "\xF0\x9F\x98\x80"}}},
        {{"k=\\ud800"}, {{"k", "\xEF\xBF\xBD"}}},
        // After a separator or a \u escape at the start of a line, '#' is text: the line end
        // is not swallowed and the next line stays its own entry.
        {{"=#x\nb=c"}, {{"", "#x"}, {"b", "c"}}},
        {{"\\u0041#x=1\nb=c"}, {{"A#x", "1"}, {"b", "c"}}},
    };
    for (const auto& c : cases) {
        for (const auto& input : c.inputs) {
            EXPECT_EQ(Read(input), c.expected) << "input: " << input;
        }
    }
}

TEST(PropertiesUtilsTest, FailuresKeepTheEntriesReadBefore) {
    struct Failure {
        std::string input;
        std::string message;
        Entries before;
    };
    // A character that is no hex digit, even a line end, gives the "illegal character" message;
    // input that ends inside the escape gives the "expected format" one. In the last case the
    // second "a" stops the read, so "a" stays 1 and "c" is never stored.
    const std::vector<Failure> failures = {
        {"a=1\nkey=\\u00g1\nb=2", "Invalid Unicode sequence: illegal character", {{"a", "1"}}},
        {"key=\\u00\n", "Invalid Unicode sequence: illegal character", {}},
        {"a=1\nkey=\\u12", "Invalid Unicode sequence: expected format \\uxxxx", {{"a", "1"}}},
        {"key=\\u", "Invalid Unicode sequence: expected format \\uxxxx", {}},
        {"a=1\nb=2\na=3\nc=4",
         "An item with the same key has already been added. Key: a",
         {{"a", "1"}, {"b", "2"}}},
    };
    for (const auto& f : failures) {
        TextTable table;
        try {
            PropertiesUtils::Load(table, f.input);
            // Reached only when Load returns normally, which would otherwise go unnoticed.
            ADD_FAILURE() << "no failure for: " << f.input;
        } catch (const std::invalid_argument& e) {
            EXPECT_EQ(e.what(), f.message) << f.input;
        }
        EXPECT_EQ(Entries(table.begin(), table.end()), f.before) << f.input;
    }
}

TEST(PropertiesUtilsTest, AKeyFromAnEarlierReadIsADuplicate) {
    TextTable table;
    PropertiesUtils::Load(table, std::string("a=1\n"));
    // "b" is stored before the repeated "a" is met, so the failed second read still adds one
    // entry, and "a" keeps its first value.
    EXPECT_THROW(PropertiesUtils::Load(table, std::string("b=2\na=2\n")), std::invalid_argument);
    EXPECT_EQ(table.at("a"), "1");
    EXPECT_EQ(table.at("b"), "2");
}

// --- encodings

std::string Encode(const std::u32string& text, TextEncoding encoding, bool bom) {
    // Encodes the text by hand, so the tests can produce every encoding, with or without a mark,
    // from one source string.
    std::string out;
    // Writes the lowest bytes of a unit in the chosen order: 0x0416 in two bytes becomes 16 04 in
    // little-endian order and 04 16 in big-endian order.
    auto put = [&](std::uint32_t unit, int bytes, bool bigEndian) {
        for (int i = 0; i < bytes; ++i) {
            const int shift = 8 * (bigEndian ? bytes - 1 - i : i);
            out += static_cast<char>((unit >> shift) & 0xFF);
        }
    };
    // The mark is encoded like any other character, which gives it the right bytes for each form,
    // such as FF FE for UTF-16 LE and EF BB BF for UTF-8.
    std::u32string all = bom ? U"\uFEFF" + text : text;
    for (char32_t c : all) {
        switch (encoding) {
            case TextEncoding::Utf8: {
                std::u16string units;
                // Characters above U+FFFF need two surrogates. For U+1F600 the offset is 0xF600:
                // its upper bits 0x3D give D83D and its lower ten bits 0x200 give DE00.
                if (c >= 0x10000) {
                    units += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
                    units += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
                } else {
                    units += static_cast<char16_t>(c);
                }
                // Both halves go into one call, so they are joined into a single four-byte
                // character.
                out += Utf16ToUtf8(units);
                break;
            }
            case TextEncoding::Utf16LE:
            case TextEncoding::Utf16BE: {
                const bool be = encoding == TextEncoding::Utf16BE;
                // The same split as above, but each half is written in the byte order of the
                // encoding.
                if (c >= 0x10000) {
                    put(0xD800 + ((c - 0x10000) >> 10), 2, be);
                    put(0xDC00 + ((c - 0x10000) & 0x3FF), 2, be);
                } else {
                    put(c, 2, be);
                }
                break;
            }
            case TextEncoding::Utf32LE:
            case TextEncoding::Utf32BE:
                // UTF-32 holds the whole code point in one unit, so no surrogates are needed.
                put(c, 4, encoding == TextEncoding::Utf32BE);
                break;
        }
    }
    return out;
}

TEST(PropertiesUtilsTest, EveryByteOrderMarkFormGivesTheSameEntries) {
    // The sample mixes both kinds of line end, a comment, a character above U+FFFF, an escape and
    // a continuation. The third line must give "AB": the escape makes A, and the indentation
    // before B is skipped.
    const std::u32string text =
        U"# \u0417\u0430\u0433\u043E\u043B\u043E\u0432\u043E\u043A\r\n"
        U"title=\u041F\u0440\u0438\u0432\u0435\u0442, caf\u00E9 \U0001F600\n"
        U"\u043A\u043B\u044E\u0447 : \\u0041\\\n    B\n"
        U"last=end";
    const Entries expected = {
        {"title", "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82, caf\xC3\xA9 \xF0\x9F\x98\x80"},
        {"\xD0\xBA\xD0\xBB\xD1\x8E\xD1\x87", "AB"},
        {"last", "end"},
    };
    struct Form {
        TextEncoding encoding;
        bool bom;
        std::size_t bomLength;
    };
    // UTF-8 is the only form tested without a mark, because it is what the reader assumes when
    // none is found; the mark length is then 0.
    const std::vector<Form> forms = {
        {TextEncoding::Utf8, false, 0},   {TextEncoding::Utf8, true, 3},
        {TextEncoding::Utf16LE, true, 2}, {TextEncoding::Utf16BE, true, 2},
        {TextEncoding::Utf32LE, true, 4}, {TextEncoding::Utf32BE, true, 4},
    };
    for (const auto& form : forms) {
        const std::string bytes = Encode(text, form.encoding, form.bom);
        // The UTF-32 LE mark FF FE 00 00 starts with the UTF-16 LE mark FF FE, so detection must
        // try the longer one first. The expected length of 4 checks this.
        const ByteOrderMark mark = DetectByteOrderMark(std::span<const std::uint8_t>(
            reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
        EXPECT_EQ(mark.encoding, form.encoding);
        EXPECT_EQ(mark.length, form.bomLength);
        EXPECT_EQ(Read(bytes), expected) << "encoding " << static_cast<int>(form.encoding);
    }
}

TEST(PropertiesUtilsTest, InvalidSequencesBecomeReplacementCharacters) {
    const std::string r = "\xEF\xBF\xBD";
    // One replacement stands for the part of a sequence that was still valid: E2 82 before "x"
    // gives one, while C0 AF gives two, as neither byte can start a character. Inputs with zero
    // bytes need explicit lengths. The literal after \xFF is split because "b" would otherwise be
    // read as another hex digit.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"k=a\xFF"
         "b",
         "a" + r + "b"},
        {"k=\xC0\xAF", r + r},                  // overlong form
        {"k=\xED\xA0\x80", r + r + r},          // encoded surrogate
        {"k=\xF4\x90\x80\x80", r + r + r + r},  // above U+10FFFF
        {"k=\xE2\x82x", r + "x"},               // truncated, resumes at 'x'
        {"k=\xE2\x82", r},                      // truncated at the end
        {std::string("\xFF\xFE"
                     "k\0=\0\x00\xD8x\0",
                     10),
         r + "x"},  // UTF-16 LE lone high half
        {std::string("\xFF\xFE"
                     "k\0=\0\x00\xDC",
                     8),
         r},                                                           // UTF-16 LE lone low half
        {std::string("\xFE\xFF\0k\0=\0x\x41", 9), "x" + r},            // odd byte at the end
        {std::string("\0\0\xFE\xFF\0\0\0k\0\0\0=\0\x11\0\0", 16), r},  // UTF-32 beyond range
        {std::string("\xFF\xFE\0\0k\0\0\0=\0\0\0\0\xD8\0\0x", 17),
         r + r},  // surrogate, 1 byte left
    };
    for (const auto& [bytes, text] : cases) {
        const Entries entries = Read(bytes);
        // Must stop the test on failure, since the lines below read the first entry.
        ASSERT_EQ(entries.size(), 1u) << bytes;
        EXPECT_EQ(entries.begin()->first, "k");
        EXPECT_EQ(entries.begin()->second, text);
    }
}

// The reader must stand any byte sequence: each outcome is entries or one of its errors.
TEST(PropertiesUtilsTest, ArbitraryBytesNeverBreakTheReader) {
    // The fixed seed gives the same 3000 inputs in each run, so a failure can be repeated.
    std::uint32_t state = 12345;
    auto next = [&] {
        state = state * 1103515245u + 12345u;
        // The low bits of such a generator repeat after short periods, so a byte from higher up is
        // used.
        return static_cast<std::uint8_t>(state >> 16);
    };
    // Characters that steer the format, together with bytes of byte-order marks.
    const std::string alphabet = "\\u=: #!\n\r\t0aFz\xEF\xBB\xBF\xFE\xFF";
    for (int round = 0; round < 3000; ++round) {
        std::string bytes;
        const int length = next() % 64;
        for (int i = 0; i < length; ++i) {
            const std::uint8_t b = next();
            // Odd values are used as raw bytes and even ones pick from the alphabet, so about half
            // of the input has meaning to the reader. The alphabet has 19 entries; as that is odd,
            // even values reach all of them: 20 gives index 1, the "u".
            bytes += (b & 1) ? static_cast<char>(b) : alphabet[b % alphabet.size()];
        }
        TextTable table;
        try {
            // Only std::invalid_argument is an accepted failure. Any other exception leaves the
            // loop and fails the test.
            PropertiesUtils::Load(table, bytes);
        } catch (const std::invalid_argument&) {
        }
    }
}
// Plain runs are copied whole and lines of the usual shape skip the line buffer: whatever
// interrupts a run, at or off an eight-byte boundary, must still take its own rule.
TEST(PropertiesUtilsTest, WhatInterruptsALongRunTakesItsRule) {
    // Neither 13 nor 9 is a multiple of eight, so these runs stop inside an eight-byte block. Some
    // cases below use runs of exactly seven or eight letters instead.
    const std::string a(13, 'a');
    const std::string b(9, 'b');
    const std::string r = "\xEF\xBF\xBD";
    const std::string emoji = "\xF0\x9F\x98\x80";
    const std::string nul("\0", 1);
    const std::vector<std::pair<std::string, Entries>> cases = {
        {"key=" + a + "\\t" + b + "\\u0041" + a + "\n", {{"key", a + "\t" + b + "A" + a}}},
        {"key=abcdefg\\nabcdefgh\\\\x", {{"key", "abcdefg\nabcdefgh\\x"}}},
        {"key=" + a + "\\", {{"key", a + nul}}},
        {"key=" + a + "\\\xD0\x96" + b, {{"key", a + "\xD0\x96" + b}}},
        {"key=" + a + "\xFF" + b + "\xC2\xA0" + a, {{"key", a + r + b + "\xC2\xA0" + a}}},
        {"key=" + a + "\xE2\x82" + "\xF0\x9F\x98" + b, {{"key", a + r + r + b}}},
        {a + "\\=" + b + " = x", {{a + "=" + b, "x"}}},
        {a + "#" + b + "!=" + a, {{a + "#" + b + "!", a}}},
        {"k=" + a + "\\\r\n   " + b + "\r\nz=1", {{"k", a + b}, {"z", "1"}}},
        {"k=" + a + "\\\n#" + b, {{"k", a + "#" + b}}},
        // Non-ASCII white space ends a key and is skipped before a text.
        {"caf\xC3\xA9\xC2\xA0= \xC2\xA0value", {{"caf\xC3\xA9", "value"}}},
        {"key\xE3\x80\x80\xE2\x80\x8Avalue\xE2\x80\xA9", {{"key", "value\xE2\x80\xA9"}}},
        {"key \t\f\v: \t\f\vvalue", {{"key", "value"}}},
        {"key \t\n", {{"key", ""}}},
        {"key:\\ x", {{"key", " x"}}},
        // Escaped surrogates pair up only when one follows the other within a key or a text.
        {"k=\\ud83d\\\n   \\ude00", {{"k", emoji}}},
        {"\\ud83d=\\ude00", {{r, r}}},
        {"\\ud83d \\ude00", {{r, r}}},
        {"k=\\ud83d\\ud83d\\ude00", {{"k", r + emoji}}},
        {"k=\\ud83d" + emoji, {{"k", r + emoji}}},
        {"k=\\ude00\\ud83d", {{"k", r + r}}},
        {"k=\\ud83dx", {{"k", r + "x"}}},
        {"k=\\ud83d\\n\\ude00", {{"k", r + "\n" + r}}},
        {"k=\\uD83D\\uDE00\\\\", {{"k", emoji + "\\"}}},
        {"k=x\\ud83d", {{"k", "x" + r}}},
        {"k=\\ud83d\\", {{"k", r + nul}}},
        // Only the first byte-order mark is one; a second is a character of the key.
        {"\xEF\xBB\xBF\xEF\xBB\xBFk=v", {{"\xEF\xBB\xBFk", "v"}}},
        {"\xEF\xBB\xBF# c\nk=v", {{"k", "v"}}},
    };
    for (const auto& [input, expected] : cases) {
        EXPECT_EQ(Read(input), expected) << "input: " << input;
    }
}

TEST(PropertiesUtilsTest, ReadsVeryLongLines) {
    std::string key;
    std::string keyText;
    // The raw key and the expected key are built side by side. Every thousandth piece is an
    // escaped colon, which must enter the key without ending it.
    for (int i = 0; i < 20000; ++i) {
        key += i % 1000 == 0 ? "\\:" : "k\xD0\x96";
        keyText += i % 1000 == 0 ? ":" : "k\xD0\x96";
    }
    std::string text;
    std::string textText;
    for (int i = 0; i < 100000; ++i) {
        // Every 4096th piece is a continuation, starting with the first, so the text begins with
        // one right after the separator. The escaped tab after the indentation must survive,
        // because only unescaped white space is skipped there.
        text += i % 4096 == 0 ? "\\\n  \\t" : "word \xD0\x96 ";
        textText += i % 4096 == 0 ? "\t" : "word \xD0\x96 ";
    }
    // The short second entry shows that nothing of the long line is carried over into the next
    // one.
    EXPECT_EQ(Read(key + " = " + text + "\r\nnext=1"),
              (Entries{{keyText, textText}, {"next", "1"}}));
}

TEST(PropertiesUtilsTest, EveryEntryOfALargeFileIsFoundByItsKey) {
    std::string file;
    for (int i = 0; i < 5000; ++i) {
        // The separator changes with every third entry and the line end with every second, so all
        // four combinations occur.
        file += "key_" + std::to_string(i) + (i % 3 == 0 ? " = " : ":") + "text " +
                std::to_string(i * 7) + (i % 2 == 0 ? "\r\n" : "\n");
    }
    // The repeated key is on the last line, so the read fails only after all 5000 entries are
    // stored. The old text of key_17, "text 119", must remain.
    file += "key_17=again\n";
    TextTable table;
    EXPECT_THROW(PropertiesUtils::Load(table, file), std::invalid_argument);
    ASSERT_EQ(table.size(), 5000u);
    // Looks up each key, which would reveal entries lost or mixed up while the table grows.
    for (int i = 0; i < 5000; ++i) {
        ASSERT_EQ(table.at("key_" + std::to_string(i)), "text " + std::to_string(i * 7));
    }
}

// The fast reader against the character-by-character one, on inputs made of the pieces that
// steer the format, including invalid bytes, byte-order marks and long plain runs.
TEST(PropertiesUtilsTest, AgreesWithTheCharacterByCharacterReaderOnRandomInput) {
    const std::vector<std::string> pieces = {"\\",
                                             "\\u",
                                             "u",
                                             "0",
                                             "4",
                                             "d8",
                                             "3d",
                                             "DE",
                                             "00",
                                             "F",
                                             "g",
                                             "=",
                                             ":",
                                             " ",
                                             "\t",
                                             "\f",
                                             "\v",
                                             "\n",
                                             "\r",
                                             "\r\n",
                                             "#",
                                             "!",
                                             "a",
                                             "b",
                                             "n",
                                             "t",
                                             "key",
                                             "k",
                                             "text of words ",
                                             "abcdefghijklmnop",
                                             "\xC3\xA9",
                                             "\xD0\x96\xD0\xB8",
                                             "\xF0\x9F\x98\x80",
                                             "\xC2\xA0",
                                             "\xC2\x85",
                                             "\xE2\x80\xA8",
                                             "\xE3\x80\x80",
                                             "\xE1\x9A\x80",
                                             "\xEF\xBF\xBD",
                                             "\xFF",
                                             "\xC0",
                                             "\xE2\x82",
                                             "\xED\xA0\x80",
                                             "\xF4\x90",
                                             "\x80",
                                             std::string("\0", 1),
                                             "\xEF\xBB\xBF"};
    // The empty mark is listed twice, so about two rounds in seven start without one. After a
    // UTF-16 or UTF-32 mark the same pieces are read as wider units, which yields quite different
    // characters.
    const std::vector<std::string> marks = {"",
                                            "",
                                            "\xEF\xBB\xBF",
                                            "\xFF\xFE",
                                            "\xFE\xFF",
                                            std::string("\xFF\xFE\0\0", 4),
                                            std::string("\0\0\xFE\xFF", 4)};
    // The seed fixes the generator's sequence, but the standard leaves the distribution's
    // algorithm open, so another standard library may produce other inputs.
    std::mt19937 random(20240611);
    // Gives an index from 0 to n - 1. n must not be 0, as n - 1 would wrap around to the largest
    // value.
    auto pick = [&random](std::size_t n) {
        return std::uniform_int_distribution<std::size_t>(0, n - 1)(random);
    };
    for (int round = 0; round < 20000; ++round) {
        std::string bytes = marks[pick(marks.size())];
        const std::size_t count = pick(60);
        for (std::size_t i = 0; i < count; ++i) {
            bytes += pieces[pick(pieces.size())];
        }
        // The reference returns its error as a value, while Load throws, so the exception below is
        // turned into an optional message to make the two comparable.
        const ReferenceRead expected = ReadPropertiesByReference(bytes);
        TextTable table;
        std::optional<std::string> error;
        try {
            PropertiesUtils::Load(table, bytes);
        } catch (const std::invalid_argument& e) {
            error = e.what();
        }
        // Both sides are compared as sequences, so the table must also iterate in the order in
        // which entries were read.
        const std::vector<std::pair<std::string, std::string>> entries(table.begin(), table.end());
        ASSERT_EQ(entries, expected.entries) << "input: " << bytes;
        // Correct iteration does not prove that lookup works, so each key is also searched for.
        for (const auto& [key, text] : expected.entries) {
            ASSERT_EQ(table.at(key), text) << "input: " << bytes;
        }
        // Entries are compared before the error and also after a failed read, so both readers must
        // stop at the same entry.
        ASSERT_EQ(error, expected.error) << "input: " << bytes;
    }
}
}  // namespace
