#pragma once

#include <stdexcept>

// A text offered as a save snapshot that is not one: not JSON, or not shaped as a snapshot.
class SnapshotFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
