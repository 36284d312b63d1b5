/*
 * Reads a small file and returns its text without surrounding blanks, or nothing plus a one-line
 * reason. The file is opened once, and its type, mode and size are checked on that descriptor
 * before the first read, so the checks hold for the very file that is read, even if the path is
 * pointed elsewhere meanwhile.
 */
#include "runner/desktop/PrivateFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {
// Closes the descriptor in one place, whatever path the read takes.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    // A copy would close the same descriptor number twice.
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int Get() const { return fd_; }

private:
    int fd_;
};

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}
}  // namespace

std::optional<std::string> ReadPrivateFile(const std::filesystem::path& file, std::size_t maxBytes,
                                           std::string& error) {
    const std::string name = "'" + file.string() + "'";
    // Non-blocking, so that a FIFO put in its place cannot hang the start.
    const Descriptor fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (fd.Get() < 0) {
        error = "cannot read " + name + ": " + std::strerror(errno);
        return std::nullopt;
    }
    struct stat info {};
    if (::fstat(fd.Get(), &info) != 0 || !S_ISREG(info.st_mode)) {
        error = name + " is not a regular file";
        return std::nullopt;
    }
    // Any group or other bit refuses the file: 0640 leaves 0040 and fails, while 0600 and 0400
    // leave 0 and pass.
    if ((info.st_mode & (S_IRWXG | S_IRWXO)) != 0) {
        char mode[8];
        std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(info.st_mode & 07777));
        error = "other users of this machine may read or change " + name + " (mode " + mode +
                "): make it yours alone with chmod 600 " + name;
        return std::nullopt;
    }
    if (static_cast<std::size_t>(info.st_size) > maxBytes) {
        error = name + " is larger than " + std::to_string(maxBytes) + " bytes";
        return std::nullopt;
    }
    std::string text(static_cast<std::size_t>(info.st_size), '\0');
    std::size_t done = 0;
    // A read may return fewer bytes than asked, so the loop goes on from `done`. The size taken
    // above is the limit: what is appended later is not read.
    while (done < text.size()) {
        const ssize_t got = ::read(fd.Get(), text.data() + done, text.size() - done);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        // Zero means the file ended before its stated size; errno says nothing then, so the
        // message leaves it out.
        if (got <= 0) {
            error =
                "cannot read " + name + (got < 0 ? std::string(": ") + std::strerror(errno) : "");
            return std::nullopt;
        }
        done += static_cast<std::size_t>(got);
    }
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && IsBlank(text[begin])) {
        ++begin;
    }
    while (end > begin && IsBlank(text[end - 1])) {
        --end;
    }
    // A file of blanks alone gives an empty string, not nullopt.
    return text.substr(begin, end - begin);
}
