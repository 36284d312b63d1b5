// Locale files are content anyone can edit: the reader must take any bytes, and every text it
// yields must be safe to hand to the formatter the game renders texts with.
#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "localization/PropertiesUtils.h"
#include "localization/TextFormat.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    TextTable table;
    try {
        PropertiesUtils::Load(table, std::span<const std::uint8_t>(data, size));
    } catch (const std::invalid_argument&) {
        // A bad \u escape or a repeated key; the entries before it stay and are checked below.
    }
    const std::vector<std::string> textArgs(3, "x");
    const std::vector<FormatArg> numberArgs = {FormatArg(7LL), FormatArg(-12345LL),
                                               FormatArg(std::string("y"))};
    for (const auto& [key, text] : table) {
        try {
            TextFormat::Format(text, textArgs);
            TextFormat::Format(text, numberArgs);
        } catch (const FormatError&) {
        }
    }
    return 0;
}
