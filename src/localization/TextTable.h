#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Key to text, both UTF-8; keys compare by exact, case-sensitive equality. Entries keep the
// order in which they were added.
//
// Built for a reader that adds a whole file at once: keys and texts are packed into large
// blocks rather than allocated one by one, and the index is an open-addressing array of small
// slots, so an add costs one probe and one copy, and growing the index hashes no key again.
// The views stay valid until the table is cleared or destroyed.
class TextTable {
public:
    using value_type = std::pair<std::string_view, std::string_view>;
    using const_iterator = std::vector<value_type>::const_iterator;
    using iterator = const_iterator;

    TextTable() = default;
    TextTable(const TextTable& other);
    TextTable& operator=(const TextTable& other);
    // A moved-from table is empty and ready for use.
    TextTable(TextTable&& other) noexcept;
    TextTable& operator=(TextTable&& other) noexcept;
    ~TextTable() = default;

    // Adds `key` with `text` unless the key is there already; the iterator points at the entry
    // that holds the key, the flag says whether it was added.
    std::pair<const_iterator, bool> try_emplace(std::string_view key, std::string_view text);

    // Filling in bulk, for a reader of a whole file: Append adds an entry without looking at
    // its key, and IndexAppended then takes the appended entries into the index in the order
    // they came. When one of them has a key the table already holds, that entry and all after
    // it are dropped and its key is returned. In between, the table answers no lookups and
    // takes no try_emplace. Indexing many keys in one pass lets the index's memory be fetched
    // ahead, which matters once the index outgrows the caches.
    void Append(std::string_view key, std::string_view text) {
        entries_.push_back(Copy(key, text));
    }
    std::optional<std::string> IndexAppended();

    const_iterator find(std::string_view key) const;
    bool contains(std::string_view key) const { return find(key) != end(); }
    // The text of `key`; throws std::out_of_range when the table lacks it.
    std::string_view at(std::string_view key) const;

    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    const_iterator begin() const { return entries_.begin(); }
    const_iterator end() const { return entries_.end(); }

    // Removes every entry.
    void clear();
    // Room for `entries` more entries holding `bytes` more bytes of keys and texts, so that
    // adding them moves no entry and takes no further block. (The index grows as it fills.)
    void reserve(std::size_t entries, std::size_t bytes);

private:
    // An index slot: the entry's position + 1 in the low half (0: empty), the key's hash in the
    // high half, so that growing the index needs no key hashed again.
    using Slot = std::uint64_t;

    static std::uint32_t Hash(std::string_view key);
    // The slot that holds `key`, or the empty slot where it would go.
    std::size_t Probe(std::string_view key, std::uint32_t hash) const;
    void GrowIndex(std::size_t minimumEntries);
    // Copies key and text into one block, side by side.
    value_type Copy(std::string_view key, std::string_view text);
    void AddBlock(std::size_t bytes);

    std::vector<value_type> entries_;
    std::vector<Slot> slots_;  // size a power of two, at most half full
    std::size_t indexed_ = 0;  // entries in the index; the rest are appended and not yet in it
    std::vector<std::unique_ptr<char[]>> blocks_;
    char* free_ = nullptr;  // free room of the newest block
    std::size_t freeBytes_ = 0;
    std::size_t blockBytes_ = 0;  // bytes of all blocks
};
