/*
 * Maps resource paths to files under the current context's root and reads them. A path is first
 * normalised and checked, then resolved either to the exact file or to one whose stem matches, and
 * the bytes are read whole. Folder listings pass the same path check but take the files as they
 * find them, without the stem search. Failures come back as none or as an empty list.
 */
#include "engine/Resources.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <iterator>

#include "engine/Context.h"
#include "engine/ContextParts.h"

namespace engine {
namespace fs = std::filesystem;

namespace {
fs::path& RootPath() {
    return Context::Current().Parts().resourcesRoot;
}

// Resolves a resource path to a location under the root, rejecting escapes.
std::optional<fs::path> Under(std::string_view path) {
    // Normalising comes before the check for "..": "a/../b" becomes "b" and passes, while
    // "a/../../b" becomes "../b" and is refused.
    const fs::path relative = fs::path(std::string(path)).lexically_normal();
    if (relative.empty() || relative.is_absolute() || relative.has_root_name()) {
        return std::nullopt;
    }
    for (const auto& part : relative) {
        if (part == "..") {
            return std::nullopt;
        }
    }
    return RootPath() / relative;
}

}  // namespace

std::optional<std::vector<std::uint8_t>> Resources::ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    // In blocks, not a character at a time: the size is a hint (a file may still grow or
    // shrink, or be a pipe), and the read goes on to the end whatever it said.
    std::vector<std::uint8_t> bytes;
    std::error_code ec;
    const auto size = fs::file_size(file, ec);
    // The extra byte lets the first read run into the end of the file. A 100-byte file gets a
    // buffer of 101, so the read falls short and the loop ends; with exactly 100 the stream would
    // still be good and the buffer would double for an empty read.
    bytes.resize(ec ? std::size_t{64 * 1024} : static_cast<std::size_t>(size) + 1);
    std::size_t used = 0;
    while (in) {
        if (used == bytes.size()) {
            bytes.resize(bytes.size() * 2);
        }
        in.read(reinterpret_cast<char*>(bytes.data() + used),
                static_cast<std::streamsize>(bytes.size() - used));
        // The last, short read sets the fail flag yet still delivers bytes, so they are counted
        // before the loop tests the stream.
        used += static_cast<std::size_t>(in.gcount());
    }
    // Reaching the end also sets the fail flag, so only bad() tells a real read error. An empty
    // file gives an empty vector, not none.
    if (in.bad()) {
        return std::nullopt;
    }
    bytes.resize(used);
    // Some slack is tolerated to spare a reallocation: 100000 bytes used may keep a capacity of up
    // to 129096.
    if (bytes.capacity() > used + used / 4 + 4096) {
        bytes.shrink_to_fit();  // a size hint far off
    }
    return bytes;
}

void Resources::SetRoot(fs::path root) {
    RootPath() = std::move(root);
}

const fs::path& Resources::Root() {
    return RootPath();
}

bool Resources::IsTextFile(const fs::path& file) {
    static constexpr std::array<std::string_view, 10> kTextExtensions = {
        ".txt", ".json", ".properties", ".xml", ".csv", ".yaml", ".yml", ".md", ".html", ".htm"};
    // The match is exact and includes case: ".txt" counts as text, ".TXT" does not.
    const std::string ext = file.extension().string();
    return std::find(kTextExtensions.begin(), kTextExtensions.end(), ext) != kTextExtensions.end();
}

std::optional<fs::path> Resources::Find(std::string_view path) {
    auto location = Under(path);
    if (!location) {
        return std::nullopt;
    }
    std::error_code ec;
    // An exact file name wins over any stem match, so "images/cat.jpg" never reaches the folder
    // scan.
    if (fs::is_regular_file(*location, ec)) {
        return location;
    }
    const fs::path folder = location->parent_path();
    const std::string stem = location->filename().string();
    std::optional<fs::path> found;
    // With the error code, a missing folder yields an empty scan instead of an exception. Only the
    // last extension is dropped: "a.b" matches "a.b.png".
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        if (entry.is_regular_file(ec) && entry.path().stem().string() == stem) {
            // Several files with the same stem: the first in name order wins.
            if (!found || entry.path().filename() < found->filename()) {
                found = entry.path();
            }
        }
    }
    return found;
}

std::optional<std::string> Resources::LoadText(std::string_view path) {
    const auto file = Find(path);
    // Find chooses by name order before the type is tested, so "a" with both a.jpg and a.txt
    // present resolves to a.jpg and gives none.
    if (!file || !IsTextFile(*file)) {
        return std::nullopt;
    }
    auto bytes = ReadFile(*file);
    if (!bytes) {
        return std::nullopt;
    }
    return std::string(bytes->begin(), bytes->end());
}

std::optional<std::vector<std::uint8_t>> Resources::LoadBytes(std::string_view path) {
    const auto file = Find(path);
    if (!file) {
        return std::nullopt;
    }
    return ReadFile(*file);
}

std::vector<fs::path> Resources::ListFiles(std::string_view folder) {
    std::vector<fs::path> files;
    const auto location = Under(folder);
    std::error_code ec;
    if (!location || !fs::is_directory(*location, ec)) {
        return files;
    }
    for (const auto& entry : fs::directory_iterator(*location, ec)) {
        if (entry.is_regular_file(ec)) {
            files.push_back(entry.path());
        }
    }
    // Directory iteration has no specified order; sorting makes listings the same on every system.
    std::sort(files.begin(), files.end(),
              [](const fs::path& a, const fs::path& b) { return a.filename() < b.filename(); });
    return files;
}

std::vector<Resource> Resources::LoadAll(std::string_view folder) {
    std::vector<Resource> result;
    const std::vector<fs::path> files = ListFiles(folder);
    std::string prefix(folder);
    // Trailing slashes go so that "languages/en/" with main.txt gives "languages/en/main" and no
    // doubled slash.
    while (!prefix.empty() && prefix.back() == '/') {
        prefix.pop_back();
    }
    for (const auto& file : files) {
        auto bytes = ReadFile(file);
        if (!bytes) {
            // An unreadable file is left out without failing the rest of the folder.
            continue;
        }
        Resource resource;
        resource.name = file.stem().string();
        // Files that share a stem are all listed, under the same path.
        resource.path = prefix + "/" + resource.name;
        resource.isText = IsTextFile(file);
        resource.bytes = std::move(*bytes);
        result.push_back(std::move(resource));
    }
    return result;
}

}  // namespace engine
