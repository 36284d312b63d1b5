#include "platform/sqlite/DataDirLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>
#include <system_error>
#include <utility>

namespace platform {
namespace fs = std::filesystem;

namespace {
// flock on the file, retried when a signal cuts it short: 0, or the errno of the failure.
int TryLock(int fd, int operation) {
    for (;;) {
        if (::flock(fd, operation) == 0) {
            return 0;
        }
        if (errno != EINTR) {
            return errno;
        }
    }
}

[[noreturn]] void Fail(const fs::path& folder, const std::string& why) {
    throw std::runtime_error("cannot lock the data folder '" + folder.string() + "': " + why);
}
}  // namespace

DataDirLock DataDirLock::Acquire(const fs::path& folder) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) {
        Fail(folder, ec.message());
    }
    const fs::path file = folder / LockFileName;
    // Not inherited by what the game starts (a browser for an address), which would hold the
    // lock on after the game ended.
    int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0 && (errno == EACCES || errno == EROFS)) {
        // A lock needs no write: a folder this user may only read is locked all the same (and
        // the store then says why it cannot be written).
        fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    }
    if (fd < 0) {
        Fail(folder, std::strerror(errno));
    }
    DataDirLock lock(fd);
    if (const int error = TryLock(fd, LOCK_EX | LOCK_NB)) {
        if (error == EWOULDBLOCK) {
            throw std::runtime_error("the data folder '" + folder.string() +
                                     "' is in use by another game: close it first, or give "
                                     "this one another folder with --data-dir");
        }
        Fail(folder, std::strerror(error));
    }
    return lock;
}

bool DataDirLock::IsHeld(const fs::path& folder) {
    const int fd = ::open((folder / LockFileName).c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) {
        return false;
    }
    const bool held = TryLock(fd, LOCK_EX | LOCK_NB) == EWOULDBLOCK;
    ::close(fd);  // releases the lock it may have taken
    return held;
}

DataDirLock::DataDirLock(DataDirLock&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

DataDirLock& DataDirLock::operator=(DataDirLock&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) {
            ::close(fd_);
        }
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

DataDirLock::~DataDirLock() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

}  // namespace platform
