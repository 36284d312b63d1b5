/*
 * Checks that the streaming JSON writer gives, byte for byte, what nlohmann::json dumps for the
 * same table. One helper joins the pieces the writer hands out and the other builds the expected
 * string, so a test compares two plain strings. The first test picks keys and texts that strain
 * escaping and sorting; the second uses tables that the properties reader made from random bytes.
 */
#include <gtest/gtest.h>

#include <map>
#include <nlohmann/json.hpp>
#include <random>
#include <stdexcept>
#include <string>

#include "localization/PropertiesUtils.h"
#include "localization/TextTableJson.h"

namespace {
std::string Written(const TextTable& table) {
    std::string out;
    WriteTextTableJson(table, [&out](std::string_view piece) { out += piece; });
    return out;
}

// What the tool printed before it streamed: the same bytes are its output format.
std::string AsNlohmannDumps(const TextTable& table) {
    // std::map sorts by key while the table keeps the order of insertion, so the writer has to
    // sort to match.
    std::map<std::string, std::string> entries;
    for (const auto& [key, text] : table) {
        entries.emplace(key, text);
    }
    return nlohmann::json(entries).dump(2);
}

TEST(TextTableJsonTest, WritesTheBytesNlohmannJsonDumps) {
    std::string every;  // every byte below 0x80, then some that are not ASCII
    for (int c = 0; c < 0x80; ++c) {
        every += static_cast<char>(c);
    }
    every += "\xC3\xA9\xD0\x96\xE2\x82\xAC\xF0\x9F\x98\x80\xEF\xBF\xBD";
    TextTable table;
    EXPECT_EQ(Written(table), "{}");
    table.try_emplace("only", "one");
    EXPECT_EQ(Written(table), "{\n  \"only\": \"one\"\n}");
    table.try_emplace(every, every);
    table.try_emplace("", "");
    // Keys that share their first eight bytes, differ only in a NUL, or sort by unsigned bytes.
    for (const char* key :
         {"abcdefgh", "abcdefghZ", "abcdefgh!", "abcdefg", "zz", "\xC3\xA9", "\xD0\x96"}) {
        table.try_emplace(key, key);
    }
    for (const std::string key : {"shared_prefix_of_keys_1", "shared_prefix_of_keys_10",
                                  "shared_prefix_of_keys_", "shared_prefix_of_kez"}) {
        table.try_emplace(key, key);
    }
    // These keys have 9 to 24 bytes and differ only in their number of trailing NULs; the shorter
    // one must come first.
    for (const int nuls : {1, 2, 7, 8, 9, 16}) {
        table.try_emplace("abcdefgh" + std::string(static_cast<std::size_t>(nuls), '\0'),
                          std::to_string(nuls));
    }
    // The length is given because a plain literal would end at the NUL and become "ab".
    table.try_emplace(std::string("ab\0", 3), "nul");
    table.try_emplace("ab", "no nul");
    table.try_emplace(std::string(100000, 'k'), std::string(200000, '"'));  // several pieces
    EXPECT_EQ(Written(table), AsNlohmannDumps(table));
}

TEST(TextTableJsonTest, WritesWhatTheReaderMadeOfRandomInputAsNlohmannJsonDoes) {
    // dump throws on invalid UTF-8, so the test also fails if the reader lets a stray \xFF into
    // the table.
    const std::string alphabet = "ab=: \t\f\\u00\n\r#\"/\x01\x1F\x7F\xC3\xA9\xFF";
    // The fixed seed gives the same inputs on every run, so a failure can be repeated.
    std::mt19937 random(7);
    for (int round = 0; round < 2000; ++round) {
        std::string bytes;
        const int length = static_cast<int>(random() % 200);
        for (int i = 0; i < length; ++i) {
            bytes += alphabet[random() % alphabet.size()];
        }
        TextTable table;
        // Much random input is malformed; whatever the table holds after the error is still
        // written and compared.
        try {
            PropertiesUtils::Load(table, bytes);
        } catch (const std::invalid_argument&) {
        }
        ASSERT_EQ(Written(table), AsNlohmannDumps(table)) << "input: " << bytes;
    }
}
}  // namespace
