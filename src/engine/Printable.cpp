/*
 * Settles where to cut the text first, then copies the kept bytes one by one, escaping control
 * characters on the way.
 */
#include "engine/Printable.h"

#include <cstdio>

namespace engine {

std::string Printable(std::string_view text, std::size_t maxBytes) {
    std::size_t cut = text.size();
    if (cut > maxBytes) {
        cut = maxBytes;
        // text[cut] is the first byte dropped; a continuation byte there means the cut splits a
        // character. "aé" with a limit of 2 backs up to 1 and gives "a...".
        while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) {
            --cut;
        }
    }
    std::string printable;
    printable.reserve(cut);
    for (std::size_t i = 0; i < cut; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        const bool c1 = c == 0xC2 && i + 1 < cut &&
                        static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
                        static_cast<unsigned char>(text[i + 1]) <= 0x9F;
        if (c < 0x20 || c == 0x7F || c1) {
            // Stepping i consumes both bytes of a C1 character, so C2 9B becomes the single escape
            // \x9B.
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

}  // namespace engine
