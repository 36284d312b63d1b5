/*
 * Packs keys and texts into character blocks and finds them through a hash index with linear
 * probing. entries_ holds views into the blocks in order of adding, and each used slot of slots_
 * leads to one entry. try_emplace indexes an entry as it adds it, while entries from Append wait
 * for IndexAppended. Both paths call on GrowIndex before they probe, which keeps half the slots or
 * more empty, and the probe loops need an empty slot to end. Characters do not move once written,
 * so growing entries_ or slots_ leaves the views intact.
 */
#include "localization/TextTable.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <stdexcept>

namespace {
constexpr std::size_t kMinimumSlots = 16;
constexpr std::size_t kMinimumBlock = 4096;
}  // namespace

// Adds every entry anew, because the views in the other table point into that table's blocks.
// Summing the bytes first lets the copy fit into a single block.
TextTable::TextTable(const TextTable& other) {
    std::size_t bytes = 0;
    for (const auto& [key, text] : other.entries_) {
        bytes += key.size() + text.size();
    }
    reserve(other.size(), bytes);
    for (const auto& [key, text] : other.entries_) {
        try_emplace(key, text);
    }
}

TextTable& TextTable::operator=(const TextTable& other) {
    if (this != &other) {
        // The copy is complete before anything here is replaced, so a failed allocation leaves
        // this table as it was.
        TextTable copy(other);
        *this = std::move(copy);
    }
    return *this;
}

// The views stay valid, since moving blocks_ hands over the arrays without moving their
// characters. The other table must give up free_ and freeBytes_ as well, or its next add would
// write into a block that now belongs to this one.
TextTable::TextTable(TextTable&& other) noexcept
    : entries_(std::move(other.entries_)),
      slots_(std::move(other.slots_)),
      indexed_(std::exchange(other.indexed_, 0)),
      blocks_(std::move(other.blocks_)),
      free_(std::exchange(other.free_, nullptr)),
      freeBytes_(std::exchange(other.freeBytes_, 0)),
      blockBytes_(std::exchange(other.blockBytes_, 0)) {
    other.clear();
}

TextTable& TextTable::operator=(TextTable&& other) noexcept {
    if (this != &other) {
        entries_ = std::move(other.entries_);
        slots_ = std::move(other.slots_);
        indexed_ = std::exchange(other.indexed_, 0);
        blocks_ = std::move(other.blocks_);
        free_ = std::exchange(other.free_, nullptr);
        freeBytes_ = std::exchange(other.freeBytes_, 0);
        blockBytes_ = std::exchange(other.blockBytes_, 0);
        other.clear();
    }
    return *this;
}

// Folds the high half of a 64-bit hash into the low half, so that both count. Where size_t has 32
// bits, the widening cast keeps the shift defined and the hash stays as it is.
std::uint32_t TextTable::Hash(std::string_view key) {
    const std::size_t h = std::hash<std::string_view>{}(key);
    return static_cast<std::uint32_t>(h ^ (static_cast<std::uint64_t>(h) >> 32));
}

// Needs a non-empty slots_ whose size is a power of two, as the mask replaces a division. With 16
// slots, hash 31 starts at slot 15 and goes on at slot 0. Comparing the stored hash first means
// that a key's characters are read only when all 32 bits match.
std::size_t TextTable::Probe(std::string_view key, std::uint32_t hash) const {
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
        const Slot slot = slots_[at];
        if (slot == 0) {
            return at;
        }
        if (static_cast<std::uint32_t>(slot >> 32) == hash &&
            entries_[static_cast<std::uint32_t>(slot) - 1].first == key) {
            return at;
        }
    }
}

std::pair<TextTable::const_iterator, bool> TextTable::try_emplace(std::string_view key,
                                                                  std::string_view text) {
    // Counts the entry about to be added: with 16 slots, the ninth gives 18 > 16 and the index
    // grows to 32. This must come before Probe, because growing moves the slots and would make the
    // position stale.
    if ((entries_.size() + 1) * 2 > slots_.size()) {
        GrowIndex(entries_.size() + 1);
    }
    const std::uint32_t hash = Hash(key);
    const std::size_t at = Probe(key, hash);
    if (slots_[at] != 0) {
        return {entries_.begin() +
                    static_cast<std::ptrdiff_t>(static_cast<std::uint32_t>(slots_[at]) - 1),
                false};
    }
    entries_.push_back(Copy(key, text));
    // The entry is already in entries_, so the size equals its position plus one, the number a
    // slot stores.
    slots_[at] = (Slot{hash} << 32) | entries_.size();
    indexed_ = entries_.size();
    return {entries_.end() - 1, true};
}

std::optional<std::string> TextTable::IndexAppended() {
    const std::size_t count = entries_.size();
    // All growth happens here, because the mask and the prefetched addresses below hold only while
    // slots_ keeps its size.
    GrowIndex(count);
    const std::size_t mask = slots_.size() - 1;
    // Hash a few entries ahead and fetch their slots while the earlier ones go in.
    constexpr std::size_t kAhead = 16;
    std::array<std::uint32_t, kAhead> hashes{};
    const std::size_t first = indexed_;
    // Runs kAhead rounds past the end so that the last hashes are used too. With 3 entries and
    // first = 0, rounds 0 to 2 hash them, rounds 3 to 15 do nothing and rounds 16 to 18 index
    // them.
    for (std::size_t i = first; i < count + kAhead; ++i) {
        if (i >= first + kAhead) {
            const std::size_t entry = i - kAhead;
            const std::uint32_t hash = hashes[entry % kAhead];
            const std::size_t at = Probe(entries_[entry].first, hash);
            // A used slot means an equal key, from before or from earlier in this batch. The key
            // is copied before resize drops its entry. The entries after it have no slots yet, so
            // cutting them off leaves the index in step.
            if (slots_[at] != 0) {
                std::string key(entries_[entry].first);
                entries_.resize(entry);
                indexed_ = entry;
                return key;
            }
            slots_[at] = (Slot{hash} << 32) | (entry + 1);
            indexed_ = entry + 1;
        }
        if (i < count) {  // takes the place of the entry just indexed
            const std::uint32_t hash = Hash(entries_[i].first);
            hashes[i % kAhead] = hash;
            __builtin_prefetch(&slots_[hash & mask]);
        }
    }
    return std::nullopt;
}

TextTable::const_iterator TextTable::find(std::string_view key) const {
    // A table that was never filled has no slots, and Probe cannot work on an empty index.
    if (entries_.empty()) {
        return end();
    }
    const Slot slot = slots_[Probe(key, Hash(key))];
    return slot == 0 ? end()
                     : entries_.begin() +
                           static_cast<std::ptrdiff_t>(static_cast<std::uint32_t>(slot) - 1);
}

std::string_view TextTable::at(std::string_view key) const {
    const auto it = find(key);
    if (it == end()) {
        throw std::out_of_range("TextTable::at: no entry for the key");
    }
    return it->second;
}

void TextTable::clear() {
    entries_.clear();
    indexed_ = 0;
    // Zeroed but not released, so a refill starts with the index at the size it had reached.
    std::fill(slots_.begin(), slots_.end(), Slot{0});
    blocks_.clear();
    free_ = nullptr;
    freeBytes_ = 0;
    blockBytes_ = 0;
}

void TextTable::reserve(std::size_t entries, std::size_t bytes) {
    entries_.reserve(entries_.size() + entries);
    // A new block replaces the current one as the place to write, and whatever room the old one
    // had left stays unused.
    if (bytes > freeBytes_) {
        AddBlock(bytes);
    }
}

void TextTable::GrowIndex(std::size_t minimumEntries) {
    // Starts from the present size, so the index does not shrink. Doubling from 16 keeps it a
    // power of two: 20 entries need 40 slots and get 64.
    std::size_t size = std::max(kMinimumSlots, slots_.size());
    while (size < minimumEntries * 2) {
        size *= 2;
    }
    if (size == slots_.size()) {
        return;
    }
    std::vector<Slot> grown(size, 0);
    const std::size_t mask = size - 1;
    for (const Slot slot : slots_) {
        if (slot == 0) {
            continue;
        }
        // The stored hash gives the new place. The keys in the index are distinct, so the first
        // empty slot will do and no keys are compared.
        std::size_t at = static_cast<std::uint32_t>(slot >> 32) & mask;
        while (grown[at] != 0) {
            at = (at + 1) & mask;
        }
        grown[at] = slot;
    }
    slots_ = std::move(grown);
}

void TextTable::AddBlock(std::size_t bytes) {
    // Default-initialised (the bytes are written before they are read), as
    // make_unique_for_overwrite makes them; the web build's libc++ lacks that.
    blocks_.push_back(std::unique_ptr<char[]>(new char[bytes]));
    free_ = blocks_.back().get();
    freeBytes_ = bytes;
    blockBytes_ += bytes;
}

TextTable::value_type TextTable::Copy(std::string_view key, std::string_view text) {
    const std::size_t bytes = key.size() + text.size();
    if (bytes == 0) {
        return {};
    }
    // Key and text go into the same block. With small entries the block sizes run 4096, 4096,
    // 8192, 16384, each equal to all the earlier ones together.
    if (bytes > freeBytes_) {
        // Blocks grow with the table, so a large file takes few of them.
        AddBlock(std::max({bytes, kMinimumBlock, blockBytes_}));
    }
    char* const start = free_;
    // An empty view may hold a null pointer, which memcpy must not be given even for zero bytes.
    if (!key.empty()) {
        std::memcpy(start, key.data(), key.size());
    }
    if (!text.empty()) {
        std::memcpy(start + key.size(), text.data(), text.size());
    }
    free_ += bytes;
    freeBytes_ -= bytes;
    return {std::string_view(start, key.size()), std::string_view(start + key.size(), text.size())};
}
