/*
 * Keeps values as files in one folder and exchanges them in a single pass. Synchronize carries out
 * the writes first and the reads second, so the values it returns come from the files as they
 * stand after its own writes. The write and read helpers report a failure as a non-empty string,
 * which ends the exchange at once. The object itself does not change between calls; what lasts is
 * on the disk, where other processes may be working in the same folder.
 */
#include "services/FolderCloudBackend.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string_view>
#include <system_error>
#include <utility>

namespace fs = std::filesystem;

namespace {
std::string Quoted(const fs::path& path) {
    return "'" + path.string() + "'";
}

// Reads errno as the last failing call left it, so it has to run before any clean-up. In
// WriteValue it is an argument of fail, evaluated before fail calls unlink.
std::string ErrnoText() {
    return std::strerror(errno);
}

// Closes on every way out.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        // A negative number means there is nothing to close: the open failed or Close already ran.
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int Get() const { return fd_; }
    // Closes now and says whether the close reported an error (a late write failure).
    bool Close() {
        // The number is given up before closing, whatever close returns. Otherwise the destructor
        // would close it again, and by then it could belong to another open file.
        const int fd = std::exchange(fd_, -1);
        return ::close(fd) == 0;
    }

private:
    int fd_;
};

bool WriteAll(int fd, const std::string& bytes) {
    const char* at = bytes.data();
    std::size_t left = bytes.size();
    // write may take fewer bytes than asked. With 10 bytes to go and 4 taken, `at` moves on by 4
    // and 6 are left for the next turn. An empty value makes no call and succeeds.
    while (left > 0) {
        const ssize_t written = ::write(fd, at, left);
        if (written < 0) {
            // A signal came before any byte was taken; `at` and `left` are unchanged, so the same
            // bytes are tried again.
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

// The callers pass the whole file name: "data.alice" gives ".data.alice.tmp-". Making and
// recognising temporaries both go through here, so the two cannot drift apart.
std::string TemporaryPrefix(const std::string& key) {
    return "." + key + ".tmp-";
}

// Unique within the machine and the run: two games sharing a folder never write one file.
fs::path TemporaryFor(const fs::path& file) {
    static std::atomic<unsigned> counter{0};
    // The temporary sits beside its target, because rename cannot move a file between file
    // systems. The first write of process 4242 to "data.alice" gives ".data.alice.tmp-4242-1".
    return file.parent_path() / (TemporaryPrefix(file.filename().string()) +
                                 std::to_string(::getpid()) + "-" + std::to_string(++counter));
}

bool AllDigits(std::string_view text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Whether `name` is a temporary file of the key's writes: the prefix, then PID-N.
bool IsTemporaryOf(const std::string& name, const std::string& key) {
    const std::string prefix = TemporaryPrefix(key);
    if (!name.starts_with(prefix)) {
        return false;
    }
    // For ".data.alice.tmp-4242-1" the rest is "4242-1", digits on both sides of the first dash.
    // "4242-1-2" fails, as "1-2" is not all digits, and so does "4242-", whose second part is
    // empty.
    const std::string_view rest = std::string_view(name).substr(prefix.size());
    const std::size_t dash = rest.find('-');
    return dash != std::string_view::npos && AllDigits(rest.substr(0, dash)) &&
           AllDigits(rest.substr(dash + 1));
}
}  // namespace

FolderCloudBackend::FolderCloudBackend(fs::path folder, Hooks hooks, std::string defaultPlayer)
    : folder_(std::move(folder)),
      hooks_(std::move(hooks)),
      defaultPlayer_(std::move(defaultPlayer)) {}

fs::path FolderCloudBackend::FileOf(const std::string& key, const std::string& playerId) const {
    // A key holds no '.', so the first one ends it; a player id may hold any of its characters.
    return folder_ / (key + "." + playerId);
}

std::string FolderCloudBackend::Describe() const {
    return "the cloud folder " + Quoted(folder_);
}

// Stops at the first failure without undoing anything: files replaced before it keep their new
// values, although the result carries an error.
ICloudBackend::Result FolderCloudBackend::Synchronize(const Exchange& exchange) {
    Result result;
    // An exchange that only reads creates no folder; with the folder missing, its keys simply
    // count as not stored.
    if (!exchange.writes.empty()) {
        std::error_code ec;
        fs::create_directories(folder_, ec);
        // is_directory reuses `ec`, so the message carries the error of whichever call failed.
        // Without an error code the path exists as something other than a folder.
        if (ec || !fs::is_directory(folder_, ec)) {
            result.error = "cannot create the cloud folder " + Quoted(folder_) +
                           (ec ? ": " + ec.message() : std::string(": not a folder"));
            return result;
        }
    }
    for (const auto& [key, value] : exchange.writes) {
        if (std::string error = WriteValue(FileOf(key, exchange.playerId), value); !error.empty()) {
            result.error = std::move(error);
            return result;
        }
    }
    for (const auto& key : exchange.keys) {
        if (std::string error = ReadValue(key, exchange.playerId, result); !error.empty()) {
            // Values read before the failing key are dropped, so a failed result holds no partial
            // set.
            result.values.clear();
            result.error = std::move(error);
            return result;
        }
    }
    result.ok = true;
    return result;
}

// Errors go into error codes instead of exceptions: a failed walk just ends, and a file whose age
// cannot be read is kept. With the limit of one minute, a file written 61 seconds ago goes and one
// written 59 seconds ago stays.
void FolderCloudBackend::RemoveStaleTemporaries(const std::string& fileName) const {
    const auto now = fs::file_time_type::clock::now();
    std::error_code walk;
    for (fs::directory_iterator it(folder_, walk), end; !walk && it != end; it.increment(walk)) {
        const fs::path& path = it->path();
        std::error_code ec;
        if (!IsTemporaryOf(path.filename().string(), fileName) || !it->is_regular_file(ec)) {
            continue;
        }
        const auto written = fs::last_write_time(path, ec);
        if (!ec && now - written >= StaleTemporaryAge) {
            fs::remove(path, ec);
        }
    }
}

std::string FolderCloudBackend::WriteValue(const fs::path& file, const std::string& value) {
    RemoveStaleTemporaries(file.filename().string());
    const fs::path temporary = TemporaryFor(file);
    const auto fail = [&](const std::string& what) {
        const std::string text = "cannot write " + Quoted(file) + " in the cloud folder " +
                                 Quoted(folder_) + ": " + what;
        ::unlink(temporary.c_str());
        return text;
    };

    // O_EXCL makes the open fail when the name is already there, so two writers cannot end up
    // filling one file.
    FileDescriptor out(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644));
    if (out.Get() < 0) {
        return fail(ErrnoText());
    }
    // The bytes must be on the disk before the rename; otherwise a crash could leave the real name
    // pointing at incomplete data.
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
    // The temporary name is gone after the rename, so this returns without going through fail. The
    // file already holds the new value even though an error is reported.
    if (folder.Get() < 0 || ::fsync(folder.Get()) != 0) {
        return "cannot sync the cloud folder " + Quoted(folder_) + ": " + ErrnoText();
    }
    return {};
}

std::string FolderCloudBackend::ReadValue(const std::string& key, const std::string& playerId,
                                          Result& result) const {
    fs::path file = FileOf(key, playerId);
    std::error_code ec;
    fs::file_status status = fs::status(file, ec);
    // The old file is not deleted; it is merely passed over once the player has a file of their
    // own.
    if (status.type() == fs::file_type::not_found && playerId == defaultPlayer_) {
        file = folder_ / key;  // what an earlier version kept for every player
        status = fs::status(file, ec);
    }
    // This comes before the test of `ec` because status may set an error code for a missing file
    // too, and a key never saved must not fail the exchange.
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
    // The size is checked before reading, so an oversized file is not pulled into memory. Exactly
    // MaxValueBytes is still accepted.
    if (size > MaxValueBytes) {
        result.failure = Failure::TooLarge;
        return Quoted(file) + " has " + std::to_string(size) + " bytes, more than a cloud value";
    }
    std::ifstream in(file, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A stream that failed to open yields an empty string, which would otherwise pass for a stored
    // empty value.
    if (in.bad() || !in.is_open()) {
        return "cannot read " + Quoted(file);
    }
    result.values.emplace(key, std::move(bytes));
    return {};
}
