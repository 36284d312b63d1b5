#include "services/FolderCloudBackend.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <system_error>
#include <utility>

namespace fs = std::filesystem;

namespace {
std::string Quoted(const fs::path& path) {
    return "'" + path.string() + "'";
}

std::string ErrnoText() {
    return std::strerror(errno);
}

// Closes on every way out.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int Get() const { return fd_; }
    // Closes now and says whether the close reported an error (a late write failure).
    bool Close() {
        const int fd = std::exchange(fd_, -1);
        return ::close(fd) == 0;
    }

private:
    int fd_;
};

bool WriteAll(int fd, const std::string& bytes) {
    const char* at = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, at, left);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        at += written;
        left -= static_cast<std::size_t>(written);
    }
    return true;
}

// Unique within the machine and the run: two games sharing a folder never write one file.
fs::path TemporaryFor(const fs::path& file) {
    static std::atomic<unsigned> counter{0};
    return file.parent_path() / ("." + file.filename().string() + ".tmp-" +
                                 std::to_string(::getpid()) + "-" + std::to_string(++counter));
}
}  // namespace

FolderCloudBackend::FolderCloudBackend(fs::path folder, Hooks hooks)
    : folder_(std::move(folder)), hooks_(std::move(hooks)) {}

std::string FolderCloudBackend::Describe() const {
    return "the cloud folder " + Quoted(folder_);
}

ICloudBackend::Result FolderCloudBackend::Synchronize(const Exchange& exchange) {
    Result result;
    if (!exchange.writes.empty()) {
        std::error_code ec;
        fs::create_directories(folder_, ec);
        if (ec || !fs::is_directory(folder_, ec)) {
            result.error = "cannot create the cloud folder " + Quoted(folder_) +
                           (ec ? ": " + ec.message() : std::string(": not a folder"));
            return result;
        }
    }
    for (const auto& [key, value] : exchange.writes) {
        if (std::string error = WriteValue(key, value); !error.empty()) {
            result.error = std::move(error);
            return result;
        }
    }
    for (const auto& key : exchange.keys) {
        if (std::string error = ReadValue(key, result); !error.empty()) {
            result.values.clear();
            result.error = std::move(error);
            return result;
        }
    }
    result.ok = true;
    return result;
}

std::string FolderCloudBackend::WriteValue(const std::string& key, const std::string& value) {
    const fs::path file = folder_ / key;
    const fs::path temporary = TemporaryFor(file);
    const auto fail = [&](const std::string& what) {
        const std::string text = "cannot write " + Quoted(file) + " in the cloud folder " +
                                 Quoted(folder_) + ": " + what;
        ::unlink(temporary.c_str());
        return text;
    };

    FileDescriptor out(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644));
    if (out.Get() < 0) {
        return fail(ErrnoText());
    }
    if (!WriteAll(out.Get(), value) || ::fsync(out.Get()) != 0) {
        return fail(ErrnoText());
    }
    if (!out.Close()) {
        return fail(ErrnoText());
    }
    if (hooks_.beforeRename) {
        hooks_.beforeRename(temporary);
    }
    if (::rename(temporary.c_str(), file.c_str()) != 0) {
        return fail(ErrnoText());
    }
    // The rename itself reaches the disk only with the folder.
    FileDescriptor folder(::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.Get() < 0 || ::fsync(folder.Get()) != 0) {
        return "cannot sync the cloud folder " + Quoted(folder_) + ": " + ErrnoText();
    }
    return {};
}

std::string FolderCloudBackend::ReadValue(const std::string& key, Result& result) const {
    const fs::path file = folder_ / key;
    std::error_code ec;
    const fs::file_status status = fs::status(file, ec);
    if (status.type() == fs::file_type::not_found) {
        return {};  // nothing stored under the key
    }
    if (ec) {
        return "cannot read " + Quoted(file) + ": " + ec.message();
    }
    if (status.type() != fs::file_type::regular) {
        return "cannot read " + Quoted(file) + ": not a file";
    }
    const std::uintmax_t size = fs::file_size(file, ec);
    if (ec) {
        return "cannot read " + Quoted(file) + ": " + ec.message();
    }
    if (size > MaxValueBytes) {
        return Quoted(file) + " has " + std::to_string(size) + " bytes, more than a cloud value";
    }
    std::ifstream in(file, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad() || !in.is_open()) {
        return "cannot read " + Quoted(file);
    }
    result.values.emplace(key, std::move(bytes));
    return {};
}
