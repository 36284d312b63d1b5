/*
 * Exercises the text table as a container that keeps entries in the order they were added, finds
 * them by key and owns the bytes of its texts. The tests follow an entry through adding, lookup,
 * clearing, copying and moving, and then through the two-step way of filling, where entries are
 * appended first and indexed together afterwards. A shared generator supplies over 3000 entries of
 * mixed sizes, and whole tables are compared as lists of pairs, so a wrong order fails as surely
 * as a wrong text.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "localization/TextTable.h"

namespace {
using Pairs = std::vector<std::pair<std::string, std::string>>;

// Copies keys and texts into strings of their own, in the table's order, so the result does not
// depend on the table afterwards.
Pairs Contents(const TextTable& table) {
    return Pairs(table.begin(), table.end());
}

// Keys and texts of many sizes, so that they fill several blocks.
Pairs ManyEntries() {
    Pairs entries = {{"", "empty key"}, {"empty text", ""}};
    for (int i = 0; i < 3000; ++i) {
        // Text sizes go round in a cycle of 97: key1 gets 7 x's and its number, key96 gets 672,
        // and key97 starts again with none.
        entries.emplace_back(
            "key" + std::to_string(i),
            std::string(static_cast<std::size_t>(i % 97) * 7, 'x') + std::to_string(i));
    }
    // One entry far larger than the rest, for both key and text.
    entries.emplace_back(std::string(20000, 'k'), std::string(50000, 't'));
    return entries;
}

TEST(TextTableTest, FindsEveryEntryAndKeepsTheirOrder) {
    const Pairs entries = ManyEntries();
    TextTable table;
    for (const auto& [key, text] : entries) {
        ASSERT_TRUE(table.try_emplace(key, text).second) << key;
    }
    EXPECT_EQ(Contents(table), entries);
    for (const auto& [key, text] : entries) {
        ASSERT_TRUE(table.contains(key)) << key;
        EXPECT_EQ(table.at(key), text);
    }
    // The generated keys end at key2999, so this is the nearest one that is absent.
    EXPECT_FALSE(table.contains("key3000"));
    EXPECT_THROW(table.at("Key1"), std::out_of_range);  // case counts

    // Adding a key that is present changes nothing: the iterator leads to the old entry and the
    // size stays the same.
    const auto [it, added] = table.try_emplace("key7", "other");
    EXPECT_FALSE(added);
    EXPECT_EQ(it->second, table.at("key7"));
    EXPECT_EQ(table.size(), entries.size());

    table.clear();
    EXPECT_TRUE(table.empty());
    // Clearing must empty the index along with the entries, or this lookup would lead to an entry
    // that is gone.
    EXPECT_EQ(table.find("key7"), table.end());
    EXPECT_TRUE(table.try_emplace("key7", "again").second);
    EXPECT_EQ(table.at("key7"), "again");
}

TEST(TextTableTest, ACopyOwnsItsTextsAndAMovedFromTableIsEmptyAndUsable) {
    const Pairs entries = ManyEntries();
    auto original = std::make_unique<TextTable>();
    for (const auto& [key, text] : entries) {
        original->try_emplace(key, text);
    }
    TextTable copy(*original);
    TextTable assigned;
    // Assignment has to drop this entry; a leftover would show up in the comparison below.
    assigned.try_emplace("gone", "soon");
    assigned = *original;
    original.reset();  // the copies must not point into its blocks
    EXPECT_EQ(Contents(copy), entries);
    EXPECT_EQ(Contents(assigned), entries);
    // Two entries come before key0 in the generated list, so key42 sits at index 44.
    EXPECT_EQ(copy.at("key42"), entries[44].second);

    TextTable moved(std::move(copy));
    EXPECT_EQ(Contents(moved), entries);
    EXPECT_TRUE(copy.empty());  // NOLINT(bugprone-use-after-move): the moved-from state is part of
                                // the contract
    EXPECT_TRUE(copy.try_emplace("new", "entry").second);
    EXPECT_EQ(copy.at("new"), "entry");
    EXPECT_EQ(moved.size(), entries.size());
}

TEST(TextTableTest, IndexingAppendedEntriesStopsAtTheFirstRepeatedKey) {
    TextTable table;
    table.try_emplace("before", "1");
    // The keys are appended to a table that already holds "before"; repeated is what indexing
    // returns, and kept lists the keys that remain, in order.
    struct Case {
        std::vector<std::string> keys;
        std::optional<std::string> repeated;
        std::vector<std::string> kept;
    };
    std::vector<Case> cases = {
        {{"a", "b", "c"}, std::nullopt, {"before", "a", "b", "c"}},
        {{"a", "b", "a", "c"}, "a", {"before", "a", "b"}},
        {{"a", "before", "b", "a"}, "before", {"before", "a"}},
        {{}, std::nullopt, {"before"}},
    };
    // Enough entries that the index is filled in a pipeline, with the repeat far behind.
    Case many{{}, "k3", {"before"}};
    for (int i = 0; i < 100; ++i) {
        many.keys.push_back("k" + std::to_string(i));
        many.kept.push_back(many.keys.back());
    }
    // The 101st appended key repeats k3. The k200 after it is new but must go too, because
    // everything from the first repeat on is dropped.
    many.keys.push_back("k3");
    many.keys.push_back("k200");
    cases.push_back(many);
    for (const auto& c : cases) {
        TextTable filled(table);
        for (const auto& key : c.keys) {
            filled.Append(key, "text of " + key);
        }
        // For a, b, a, c this returns "a" and leaves before, a and b.
        EXPECT_EQ(filled.IndexAppended(), c.repeated);
        std::vector<std::string> kept;
        for (const auto& entry : filled) {
            kept.emplace_back(entry.first);
            EXPECT_NE(filled.find(entry.first), filled.end());
        }
        EXPECT_EQ(kept, c.kept);
        for (const auto& key : c.keys) {
            // The repeated key itself stays findable through its first entry, so the expectation
            // comes from the kept list and not from the position in keys.
            const bool isKept = std::find(kept.begin(), kept.end(), key) != kept.end();
            EXPECT_EQ(filled.contains(key), isKept) << key;
        }
    }
}
}  // namespace
