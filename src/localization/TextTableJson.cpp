#include "localization/TextTableJson.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace {
constexpr std::size_t kPieceBytes = 64 * 1024;

// Bytes a JSON string cannot hold as they are.
constexpr std::array<bool, 256> kNeedsEscape = [] {
    std::array<bool, 256> needs{};
    for (std::size_t c = 0; c < 0x20; ++c) {
        needs[c] = true;
    }
    needs['"'] = true;
    needs['\\'] = true;
    return needs;
}();

void AppendQuoted(std::string& out, std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    out += '"';
    std::size_t run = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (!kNeedsEscape[c]) {
            continue;
        }
        out.append(text, run, i - run);
        run = i + 1;
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\f':
                out += "\\f";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                out += "\\u00";
                out += kHex[c >> 4];
                out += kHex[c & 0xF];
                break;
        }
    }
    out.append(text, run, text.size() - run);
    out += '"';
}

struct Sorted {
    std::uint64_t chunk;  // eight bytes of the key from the current depth on, big-endian
    const TextTable::value_type* entry;
};

// Eight bytes of `key` from `depth` on as a big-endian number, zeros past its end: comparing
// these settles the order without comparing the keys byte by byte.
std::uint64_t Chunk(std::string_view key, std::size_t depth) {
    std::uint64_t chunk = 0;
    for (std::size_t i = depth; i < depth + 8; ++i) {
        chunk = (chunk << 8) | (i < key.size() ? static_cast<unsigned char>(key[i]) : 0u);
    }
    return chunk;
}

// Sorts by key bytes (a key before any longer key it begins) eight bytes at a time: keys that
// share their first bytes, as keys of one table do, are ordered by the next eight. Keys equal
// in every chunk differ only by trailing NUL bytes, so the shorter goes first.
void SortByKey(Sorted* first, Sorted* last, std::size_t depth) {
    for (Sorted* it = first; it != last; ++it) {
        it->chunk = Chunk(it->entry->first, depth);
    }
    std::sort(first, last, [](const Sorted& a, const Sorted& b) { return a.chunk < b.chunk; });
    for (Sorted* run = first; run != last;) {
        Sorted* runEnd = run + 1;
        while (runEnd != last && runEnd->chunk == run->chunk) {
            ++runEnd;
        }
        if (runEnd - run > 1) {
            const bool longer = std::any_of(run, runEnd, [depth](const Sorted& s) {
                return s.entry->first.size() > depth + 8;
            });
            if (longer) {
                SortByKey(run, runEnd, depth + 8);
            } else {
                std::sort(run, runEnd, [](const Sorted& a, const Sorted& b) {
                    return a.entry->first.size() < b.entry->first.size();
                });
            }
        }
        run = runEnd;
    }
}
}  // namespace

void WriteTextTableJson(const TextTable& table,
                        const std::function<void(std::string_view)>& write) {
    if (table.empty()) {
        write("{}");
        return;
    }
    std::vector<Sorted> sorted;
    sorted.reserve(table.size());
    for (const auto& entry : table) {
        sorted.push_back({0, &entry});
    }
    SortByKey(sorted.data(), sorted.data() + sorted.size(), 0);

    std::string out;
    out.reserve(kPieceBytes * 2);
    out += '{';
    for (std::size_t i = 0; i < sorted.size(); ++i) {
        out += i == 0 ? "\n  " : ",\n  ";
        AppendQuoted(out, sorted[i].entry->first);
        out += ": ";
        AppendQuoted(out, sorted[i].entry->second);
        if (out.size() >= kPieceBytes) {
            write(out);
            out.clear();
        }
    }
    out += "\n}";
    write(out);
}
