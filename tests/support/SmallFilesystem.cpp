/*
 * Mounts a tmpfs over a fresh temporary folder in three ordered steps: a new mount namespace,
 * private propagation, then the mount. A step that fails leaves its reason in why_ and mounted_
 * false, so the destructor unmounts only what was mounted.
 */
#include "support/SmallFilesystem.h"

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace testing_support {
namespace {
constexpr const char* FillerName = ".filler";

std::string ErrnoText(const std::string& what) {
    return what + ": " + std::strerror(errno);
}
}  // namespace

SmallFilesystem::SmallFilesystem(std::size_t bytes) {
    // The mounts below stay in this thread's own namespace and never reach the machine's.
    if (::unshare(CLONE_NEWNS) != 0) {
        why_ = ErrnoText("unshare(CLONE_NEWNS)");
        return;
    }
    // A new namespace inherits shared propagation, through which the tmpfs would also appear
    // outside.
    if (::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
        why_ = ErrnoText("making the mounts private");
        return;
    }
    const std::string options = "size=" + std::to_string(bytes) + ",mode=0700";
    if (::mount("tmpfs", Path().c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) != 0) {
        why_ = ErrnoText("mount -t tmpfs on " + Path().string());
        return;
    }
    mounted_ = true;
}

SmallFilesystem::~SmallFilesystem() {
    // This runs before folder_ is destroyed, so the folder is a plain directory again when it is
    // removed.
    if (mounted_) {
        ::umount2(Path().c_str(), MNT_DETACH);
    }
}

void SmallFilesystem::Fill() {
    const std::string filler = (Path() / FillerName).string();
    const int fd = ::open(filler.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0) {
        throw std::runtime_error(ErrnoText("open " + filler));
    }
    // Large writes first, then single bytes, so that not even a partial block stays free.
    const std::vector<char> block(4096, 'x');
    // The size halves from 4096 down to 1, moving on when a write fails or comes up short.
    for (std::size_t size = block.size(); size > 0; size /= 2) {
        while (::write(fd, block.data(), size) == static_cast<ssize_t>(size)) {
        }
    }
    ::close(fd);
}

void SmallFilesystem::Free() {
    ::unlink((Path() / FillerName).c_str());
}

}  // namespace testing_support
