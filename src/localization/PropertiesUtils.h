#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "localization/TextTable.h"

namespace engine {
struct Resource;
}

// Reader of the properties format of the locale files.
class PropertiesUtils {
public:
    // Reads `bytes` as one properties file (UTF-8, or UTF-16/32 after a byte-order mark) and
    // adds each entry to `properties`. Entries read before a failure stay in the map.
    // Throws std::invalid_argument on a bad \u escape or on a key the map already holds.
    // Safe on any byte sequence.
    static void Load(TextTable& properties, std::span<const std::uint8_t> bytes);
    static void Load(TextTable& properties, std::string_view bytes);

    // Reads the resources of a locale folder, in the given order, into one table. Every one
    // must be a text resource; the first that is not ends the read with std::runtime_error.
    static void LoadResources(TextTable& properties,
                              const std::vector<engine::Resource>& resources);
};
