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

// The first eight bytes of a key as a big-endian number: comparing these first settles most
// comparisons of the sort without touching the keys.
std::uint64_t Prefix(std::string_view key) {
    std::uint64_t prefix = 0;
    for (std::size_t i = 0; i < 8; ++i) {
        prefix = (prefix << 8) | (i < key.size() ? static_cast<unsigned char>(key[i]) : 0u);
    }
    return prefix;
}
}  // namespace

void WriteTextTableJson(const TextTable& table,
                        const std::function<void(std::string_view)>& write) {
    if (table.empty()) {
        write("{}");
        return;
    }
    struct Sorted {
        std::uint64_t prefix;
        const TextTable::value_type* entry;
    };
    std::vector<Sorted> sorted;
    sorted.reserve(table.size());
    for (const auto& entry : table) {
        sorted.push_back({Prefix(entry.first), &entry});
    }
    std::sort(sorted.begin(), sorted.end(), [](const Sorted& a, const Sorted& b) {
        return a.prefix != b.prefix ? a.prefix < b.prefix : a.entry->first < b.entry->first;
    });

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
