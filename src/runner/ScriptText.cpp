/*
 * Cuts script lines into their parts and prepares script text for messages. The runner applies
 * StripComment before Trim, so blanks left in front of a comment go too. Blanks and '#' are ASCII,
 * so byte-wise scanning cannot split a multi-byte UTF-8 character.
 */
#include "runner/ScriptText.h"

#include <cstdint>

#include "engine/Printable.h"
#include "localization/Utf.h"

namespace script_text {

std::string Quote(std::string_view text) {
    return "'" + engine::Printable(text, MaxQuotedBytes) + "'";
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
        // `tap A#2 # go` becomes `tap A#2 `: the first '#' follows a letter, the second a blank.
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
        // A U+FFFD really written in the text decodes to the same value as a malformed sequence,
        // so the source bytes tell them apart. On false, `letters` keeps the characters before the
        // bad one.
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
