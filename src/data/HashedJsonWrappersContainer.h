#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The save snapshot as records, with its JSON form:
// {"hashedInts":[{"prefName":..,"value":..,"hash":..},..],"hashedStrings":[..]}
struct HashedIntJsonWrapper {
    std::string prefName;
    std::int32_t value = 0;
    std::string hash;
};

struct HashedStringJsonWrapper {
    std::string prefName;
    std::string value;
    std::string hash;
};

struct HashedJsonWrappersContainer {
    // A snapshot of the game is well under 1 KiB; a larger text than this is not one of ours,
    // and refusing it bounds what a cloud file can make the game parse and store.
    static constexpr std::size_t MaxTextBytes = 64 * 1024;

    std::vector<HashedIntJsonWrapper> hashedInts;
    std::vector<HashedStringJsonWrapper> hashedStrings;

    // Compact JSON, members in the order above.
    std::string ToJson() const;
    // Reads and validates the whole text: its size, both arrays, every element's member types
    // and the 32-bit range of the integers. Other members are ignored. Throws
    // SnapshotFormatError.
    static HashedJsonWrappersContainer FromJson(std::string_view text);
};
