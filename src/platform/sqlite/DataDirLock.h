#pragma once

#include <filesystem>

namespace platform {

// File name of the lock file inside the data folder.
inline constexpr const char* LockFileName = "picquiz.lock";

// An exclusive advisory lock on a data folder, held for as long as the object lives: one game
// per folder, since each game keeps its values in memory and a second writer would undo the
// first one's progress. The lock is flock(2) on the folder's lock file, so the kernel releases
// it when the process ends, however it ends; the file itself stays and means nothing. Readers
// (picquiz-tool snapshot export) take no lock: SQLite keeps their reads whole.
class DataDirLock {
public:
    // Takes the lock, making the folder and its lock file when they are missing. Throws
    // std::runtime_error with one line naming the folder when another process holds it, or
    // when it cannot be taken.
    static DataDirLock Acquire(const std::filesystem::path& folder);

    DataDirLock(DataDirLock&& other) noexcept;
    DataDirLock& operator=(DataDirLock&& other) noexcept;
    DataDirLock(const DataDirLock&) = delete;
    DataDirLock& operator=(const DataDirLock&) = delete;
    ~DataDirLock();

    // Whether some process holds the lock of `folder` now (false when it has no lock file).
    static bool IsHeld(const std::filesystem::path& folder);

private:
    explicit DataDirLock(int fd) : fd_(fd) {}
    int fd_ = -1;
};

}  // namespace platform
