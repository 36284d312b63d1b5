// picquiz-tool props FILE...: the entries the game would read from these files as one
// locale folder, as a JSON object.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Resources.h"
#include "localization/PropertiesUtils.h"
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
    resource.bytes.assign(std::istreambuf_iterator<char>(in), {});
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
    const nlohmann::json object(table);  // keys in sorted order
    std::printf("%s\n", object.dump(2).c_str());
    return 0;
}

const ToolCommand::Registration registration(
    "props", "FILE...  print the entries of properties files, read as one locale folder, as JSON",
    Run);
}  // namespace
