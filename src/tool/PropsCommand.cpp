// picquiz-tool props FILE...: the entries the game would read from these files as one
// locale folder, as a JSON object.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "engine/Resources.h"
#include "localization/PropertiesUtils.h"
#include "localization/TextTableJson.h"
#include "tool/ToolCommand.h"

namespace {
engine::Resource ReadResource(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot read " + file);
    }
    engine::Resource resource;
    resource.name = std::filesystem::path(file).stem().string();
    resource.path = file;
    resource.isText = engine::Resources::IsTextFile(file);
    std::error_code sizeUnknown;
    const auto size = std::filesystem::file_size(file, sizeUnknown);
    if (!sizeUnknown) {
        resource.bytes.reserve(size);
    }
    std::vector<char> chunk(1 << 16);
    while (in.read(chunk.data(), static_cast<std::streamsize>(chunk.size())) || in.gcount() > 0) {
        resource.bytes.insert(resource.bytes.end(), chunk.data(), chunk.data() + in.gcount());
    }
    return resource;
}

int Run(const std::vector<std::string>& args) {
    if (args.empty()) {
        std::fprintf(stderr, "usage: picquiz-tool props FILE...\n");
        return 2;
    }
    std::vector<engine::Resource> resources;
    for (const auto& file : args) {
        resources.push_back(ReadResource(file));
    }
    TextTable table;
    try {
        PropertiesUtils::LoadResources(table, resources);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    // Streamed: a large table is never held a second time as JSON.
    WriteTextTableJson(
        table, [](std::string_view piece) { std::fwrite(piece.data(), 1, piece.size(), stdout); });
    std::fputc('\n', stdout);
    return 0;
}

const ToolCommand::Registration registration(
    "props", "FILE...  print the entries of properties files, read as one locale folder, as JSON",
    Run);
}  // namespace
