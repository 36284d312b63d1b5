#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// One resource of a folder listing.
struct Resource {
    std::string name;  // file name without its extension
    std::string path;  // resource path without extension, e.g. "languages/en/main"
    bool isText = false;
    std::vector<std::uint8_t> bytes;
};

// Resources by path without extension, rooted at the current context's resources folder
// ("resources" until set).
// A path may also name a file with its extension ("questions/images/cat.jpg").
// Paths that leave the root ("..", absolute paths) find nothing.
class Resources {
public:
    static void SetRoot(std::filesystem::path root);
    static const std::filesystem::path& Root();

    // A text resource (.txt, .json, .properties, .xml, .csv, ...): its content, or none.
    static std::optional<std::string> LoadText(std::string_view path);
    // Raw bytes of any resource, or none.
    static std::optional<std::vector<std::uint8_t>> LoadBytes(std::string_view path);
    // Every resource directly in the folder, in name order; empty when the folder is missing.
    static std::vector<Resource> LoadAll(std::string_view folder);

    // The files directly in a resource folder, in name order; empty when it is missing.
    static std::vector<std::filesystem::path> ListFiles(std::string_view folder);
    // The bytes of a file found by Find or ListFiles, or none. Needs no context: any thread.
    static std::optional<std::vector<std::uint8_t>> ReadFile(const std::filesystem::path& file);

    // The file behind a resource path, or none.
    static std::optional<std::filesystem::path> Find(std::string_view path);
    static bool IsTextFile(const std::filesystem::path& file);
};

}  // namespace engine
