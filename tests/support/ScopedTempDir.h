#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace testing_support {

// A new, empty folder under the system's temporary folder for one scope, removed with all it
// holds when the scope ends. mkdtemp makes the name unique, so tests running in parallel
// processes, or one test run twice, never share a folder or meet a leftover.
class ScopedTempDir {
public:
    explicit ScopedTempDir(std::string_view prefix = "picquiz");
    ~ScopedTempDir();
    ScopedTempDir(const ScopedTempDir&) = delete;
    ScopedTempDir& operator=(const ScopedTempDir&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    std::filesystem::path operator/(const std::filesystem::path& relative) const {
        return path_ / relative;
    }

    // Writes `bytes` to a file under the folder, making its folders; returns the file's path.
    std::filesystem::path Write(const std::filesystem::path& relative,
                                std::string_view bytes) const;

private:
    std::filesystem::path path_;
};

}  // namespace testing_support
