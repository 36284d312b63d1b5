#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

#include "support/ScopedTempDir.h"

namespace testing_support {

// A real filesystem of a few hundred KiB (a tmpfs) that a test can fill to the last byte, as a
// player's disk fills during play. It is mounted in a mount namespace of the calling thread's
// own, so nothing outside the test sees it, and it goes when the test ends or the process
// dies. Mounting needs root (CAP_SYS_ADMIN): without it the filesystem is not there, and Why()
// says so, for the test to skip.
class SmallFilesystem {
public:
    explicit SmallFilesystem(std::size_t bytes = 256 * 1024);
    ~SmallFilesystem();
    SmallFilesystem(const SmallFilesystem&) = delete;
    SmallFilesystem& operator=(const SmallFilesystem&) = delete;

    bool Mounted() const { return mounted_; }
    const std::string& Why() const { return why_; }
    const std::filesystem::path& Path() const { return folder_.Path(); }

    // Writes a file of its own until no byte more fits; Free() removes it.
    void Fill();
    void Free();

private:
    ScopedTempDir folder_{"pq-small-fs"};
    bool mounted_ = false;
    std::string why_;
};

}  // namespace testing_support
