#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The first properties reader of the game, kept for tests only: a plain state machine over
// UTF-16 code units, one character at a time, as the format is defined. The fast reader must
// give exactly what this one gives on any input.
struct ReferenceRead {
    std::vector<std::pair<std::string, std::string>> entries;  // in the order they were read
    std::optional<std::string> error;                          // the failure that ended the read
};

ReferenceRead ReadPropertiesByReference(std::string_view bytes);
