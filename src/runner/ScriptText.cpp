#include "runner/ScriptText.h"

#include <cstdint>
#include <cstdio>

#include "localization/Utf.h"

namespace script_text {

std::string Printable(std::string_view text, std::size_t maxBytes) {
    std::size_t cut = text.size();
    if (cut > maxBytes) {
        cut = maxBytes;
        while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) {
            --cut;
        }
    }
    std::string printable;
    for (std::size_t i = 0; i < cut; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        const bool c1 = c == 0xC2 && i + 1 < cut &&
                        static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
                        static_cast<unsigned char>(text[i + 1]) <= 0x9F;
        if (c < 0x20 || c == 0x7F || c1) {
            const unsigned code = c1 ? static_cast<unsigned char>(text[++i]) : c;
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", code);
            printable += escaped;
        } else {
            printable.push_back(static_cast<char>(c));
        }
    }
    if (cut < text.size()) {
        printable += "...";
    }
    return printable;
}

std::string Quote(std::string_view text) {
    return "'" + Printable(text, MaxQuotedBytes) + "'";
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}

std::string Trim(const std::string& text) {
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && IsBlank(text[begin])) {
        ++begin;
    }
    while (end > begin && IsBlank(text[end - 1])) {
        --end;
    }
    return text.substr(begin, end - begin);
}

std::string StripComment(const std::string& line) {
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '#' && (i == 0 || IsBlank(line[i - 1]))) {
            return line.substr(0, i);
        }
    }
    return line;
}

bool SplitUtf8(const std::string& text, std::vector<std::string>& letters) {
    constexpr std::string_view Replacement = "\xEF\xBF\xBD";  // U+FFFD written out
    const auto* p = reinterpret_cast<const std::uint8_t*>(text.data());
    const auto* end = p + text.size();
    while (p < end) {
        const auto* start = p;
        const char32_t c = DecodeUtf8(p, end);
        const std::string_view character(reinterpret_cast<const char*>(start),
                                         static_cast<std::size_t>(p - start));
        if (c == 0xFFFD && character != Replacement) {
            return false;
        }
        if (!(character.size() == 1 && IsBlank(character[0]))) {
            letters.emplace_back(character);
        }
    }
    return true;
}

}  // namespace script_text
