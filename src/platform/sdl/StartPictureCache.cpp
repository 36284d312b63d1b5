/*
 * Stores decoded pictures in files named after a hash and the length of their encoded bytes, and
 * reads them back when the same bytes come again. Find and Keep derive the name the same way, so
 * one opens what the other wrote, and both record it in used_. The destructor goes by that set to
 * decide which files to delete. Hashing and the reading and writing of pictures run outside the
 * lock, which Find and Keep take only for the shared set, the counters and the making of the
 * folder.
 */
#include "platform/sdl/StartPictureCache.h"

#include <fcntl.h>
#include <png.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>
#include <utility>

namespace platform::sdl {
namespace fs = std::filesystem;

namespace {
// Bumped when the file's layout or the decoder's output changes.
constexpr std::array<char, 8> Magic = {'P', 'Q', 'P', 'I', 'X', 'E', 'L', '1'};
constexpr std::uint32_t DecoderVersion = PNG_LIBPNG_VER;

// Goes to disk as raw memory, so the order and types of the fields are the file layout: 8 + 8 + 8
// + 4 * 4 = 40 bytes.
struct Header {
    std::array<char, 8> magic = Magic;
    std::uint64_t encodedHash = 0;
    std::uint64_t encodedSize = 0;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint32_t decoder = DecoderVersion;
    // Fills the last four bytes, which would otherwise be padding of no set value where 64-bit
    // fields align to eight.
    std::uint32_t unused = 0;
};

// FNV-1a: the key of a file of encoded bytes (a few of them, none chosen to collide).
std::uint64_t HashOf(const std::vector<std::uint8_t>& bytes) {
    std::uint64_t hash = 14695981039346656037ull;
    for (const std::uint8_t byte : bytes) {
        hash = (hash ^ byte) * 1099511628211ull;
    }
    return hash;
}

// The size goes in as hex: 4096 encoded bytes end the name in "-1000.rgba". The longest name takes
// 16 + 1 + 16 + 5 characters and its terminator, 39 of the 48.
std::string NameOf(std::uint64_t hash, std::size_t size) {
    std::array<char, 48> name{};
    std::snprintf(name.data(), name.size(), "%016llx-%llx.rgba",
                  static_cast<unsigned long long>(hash), static_cast<unsigned long long>(size));
    return name.data();
}

bool ReadAll(int fd, std::uint8_t* to, std::size_t size) {
    while (size > 0) {
        const ssize_t got = ::read(fd, to, size);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        // Zero means the file ended early; looping on would never finish.
        if (got <= 0) {
            return false;
        }
        to += got;
        size -= static_cast<std::size_t>(got);
    }
    return true;
}

bool WriteAll(int fd, const std::uint8_t* from, std::size_t size) {
    while (size > 0) {
        const ssize_t put = ::write(fd, from, size);
        if (put < 0 && errno == EINTR) {
            continue;
        }
        if (put <= 0) {
            return false;
        }
        from += put;
        size -= static_cast<std::size_t>(put);
    }
    return true;
}

// Closes the descriptor on every way out of a scope; -1 means there is nothing to close.
struct Fd {
    int fd = -1;
    ~Fd() {
        if (fd >= 0) {
            ::close(fd);
        }
    }
};
}  // namespace

StartPictureCache::StartPictureCache(fs::path folder) : folder_(std::move(folder)) {}

StartPictureCache::~StartPictureCache() {
    // A run that used none of it (no start decoded ahead) says nothing of what the next needs.
    if (used_.empty()) {
        return;
    }
    std::error_code ec;
    // The error_code overloads keep exceptions out of the destructor; a missing folder just ends
    // the loop. A leftover ".part" file goes too, since used_ holds only final names.
    for (fs::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code typeError;
        if (it->is_regular_file(typeError) && used_.count(it->path().filename().string()) == 0) {
            std::error_code removeError;
            fs::remove(it->path(), removeError);
        }
    }
}

void StartPictureCache::Used(const std::string& name) {
    const std::lock_guard<std::mutex> hold(lock_);
    used_.insert(name);
}

std::optional<engine::Image> StartPictureCache::Find(const std::vector<std::uint8_t>& encoded) {
    const std::uint64_t hash = HashOf(encoded);
    const std::string name = NameOf(hash, encoded.size());
    Fd file{::open((folder_ / name).c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW)};
    struct stat info {};
    Header header;
    if (file.fd < 0 || ::fstat(file.fd, &info) != 0 || !S_ISREG(info.st_mode) ||
        !ReadAll(file.fd, reinterpret_cast<std::uint8_t*>(&header), sizeof header)) {
        return std::nullopt;
    }
    const auto side = static_cast<std::uint32_t>(engine::Image::MaxSide);
    // The sides are bounded before they are multiplied, so a damaged header cannot ask for a huge
    // buffer.
    if (header.magic != Magic || header.decoder != DecoderVersion || header.encodedHash != hash ||
        header.encodedSize != encoded.size() || header.width == 0 || header.height == 0 ||
        header.width > side || header.height > side) {
        return std::nullopt;
    }
    const std::size_t pixels = std::size_t{header.width} * header.height * 4;
    // The length must fit exactly: a 100 x 50 picture needs 40 + 20000 = 20040 bytes.
    if (static_cast<std::uint64_t>(info.st_size) != sizeof header + pixels) {
        return std::nullopt;
    }
    engine::Image image;
    image.width = static_cast<int>(header.width);
    image.height = static_cast<int>(header.height);
    image.rgba.resize(pixels);
    if (!ReadAll(file.fd, image.rgba.data(), pixels)) {
        return std::nullopt;
    }
    // Marked only after a whole read, so a file that failed is deleted at the end unless Keep
    // writes it again.
    Used(name);
    return image;
}

void StartPictureCache::Keep(const std::vector<std::uint8_t>& encoded, const engine::Image& image) {
    const auto side = engine::Image::MaxSide;
    if (image.width <= 0 || image.height <= 0 || image.width > side || image.height > side ||
        image.rgba.size() != std::size_t(image.width) * std::size_t(image.height) * 4) {
        return;
    }
    Header header;
    header.encodedHash = HashOf(encoded);
    header.encodedSize = encoded.size();
    header.width = static_cast<std::uint32_t>(image.width);
    header.height = static_cast<std::uint32_t>(image.height);
    const std::string name = NameOf(header.encodedHash, encoded.size());
    fs::path part;
    {
        const std::lock_guard<std::mutex> hold(lock_);
        // The share is claimed under the lock before writing, so threads writing at once cannot
        // pass the limit together. A smaller picture may still fit after a larger one was turned
        // away.
        if (written_ + image.rgba.size() > MaxBytes) {
            return;
        }
        written_ += image.rgba.size();
        used_.insert(name);
        if (!folderMade_) {
            std::error_code ec;
            fs::create_directories(folder_, ec);
            // Nobody else's business: what the game shows, in the player's own folder.
            fs::permissions(folder_, fs::perms::owner_all, fs::perm_options::replace, ec);
            folderMade_ = true;
        }
        // The count keeps two threads storing the same picture from writing into one file.
        part = folder_ / (name + "." + std::to_string(++partCount_) + ".part");
    }
    // Written aside and renamed: a start never reads a file half written.
    bool written = false;
    {
        Fd file{::open(part.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600)};
        written =
            file.fd >= 0 &&
            WriteAll(file.fd, reinterpret_cast<const std::uint8_t*>(&header), sizeof header) &&
            WriteAll(file.fd, image.rgba.data(), image.rgba.size());
        // Closed by hand because close can report a failed write, which the destructor would drop;
        // the exchange leaves -1 so it is not closed twice.
        if (file.fd >= 0 && ::close(std::exchange(file.fd, -1)) != 0) {
            written = false;
        }
    }
    if (!written || std::rename(part.c_str(), (folder_ / name).c_str()) != 0) {
        std::error_code ec;
        fs::remove(part, ec);
    }
}

}  // namespace platform::sdl
