#pragma once

// A locale-like properties file of any size, for the benchmarks and the side-by-side comparison:
// comments, English and Cyrillic texts, escapes, CR LF line ends and continuation lines. Every
// key is unique, and the file uses only what java.util.Properties reads the same way as the
// game's reader (no \b, no white space beyond space and tab, no trailing backslash), so both
// build the same table from it.
#include <cstddef>
#include <string>

namespace bench {
inline std::string MakePropertiesFile(std::size_t targetBytes) {
    std::string text;
    text.reserve(targetBytes + 256);
    for (std::size_t i = 0; text.size() < targetBytes; ++i) {
        const std::string n = std::to_string(i);
        switch (i % 4) {
            case 0:
                text += "# Section " + n + "\n";
                text += "Dialog_title_" + n + "=Watch a video to open the word\n";
                break;
            case 1:
                text += "Hint_description_" + n +
                        " = \xD0\x9E\xD1\x82\xD0\xBA\xD1\x80\xD1\x8B\xD1\x82\xD1\x8C "
                        "\xD1\x81\xD0\xBB\xD1\x83\xD1\x87\xD0\xB0\xD0\xB9\xD0\xBD\xD1\x83\xD1\x8E "
                        "\xD0\xB1\xD1\x83\xD0\xBA\xD0\xB2\xD1\x83\r\n";
                break;
            case 2:
                text += "Toast_" + n + ":Line one\\nline two\\tand \\u00e9\\u0041 {0}\n";
                break;
            default:
                text += "Share_" + n + "=I am playing, \\\n    join me at {1}\n";
                break;
        }
    }
    return text;
}
}  // namespace bench
