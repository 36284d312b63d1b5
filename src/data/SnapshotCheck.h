#pragma once

#include <string>
#include <string_view>
#include <vector>

// Answers "was this save edited?": reads a snapshot text and tells, for each value, whether
// the game would accept it (the value is the default or its hash matches). Touches neither the
// registry nor the store.
class SnapshotCheck {
public:
    struct Result {
        std::string kind;  // "int" or "string"
        std::string prefName;
        std::string value;  // the integer in decimal, or the text as a JSON string
        bool hashHolds = false;
    };

    // Throws SnapshotFormatError when the text is not a snapshot.
    static std::vector<Result> Check(std::string_view snapshotText);
    // One line per result: kind, name, value and "ok" or "FAILED", separated by tabs.
    static std::string Format(const std::vector<Result>& results);
};
