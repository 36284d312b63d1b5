#pragma once

#include <filesystem>

namespace testing_support {

// Makes at `copy` what a writer killed in the middle of a large write to the store `live` leaves:
// the store with part of the uncommitted write in it, and its hot journal. `live` itself is
// rolled back and keeps its last commit. Throws std::runtime_error when SQLite refuses.
void CopyInterruptedWrite(const std::filesystem::path& live, const std::filesystem::path& copy);

}  // namespace testing_support
