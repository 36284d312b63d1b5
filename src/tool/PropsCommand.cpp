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
#include "localization/Utf.h"
#include "tool/ToolCommand.h"

namespace {
engine::Resource ReadResource(const std::string& file) {
    std::error_code ec;
    if (std::filesystem::exists(file, ec) && !std::filesystem::is_regular_file(file, ec)) {
        throw std::runtime_error(file + ": not a regular file");
    }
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

// The reader says what is wrong but not where. The shortest run of the file's first lines that
// fails the same way ends at the line with the fault; read over the table as it stood before
// this file, so a key repeated from an earlier file is found too.
std::size_t LineOfFault(const std::vector<std::uint8_t>& bytes, const TextTable& before) {
    std::u16string units;
    Utf16Decoder decoder = Utf16Decoder::WithByteOrderMark(bytes);
    for (char16_t unit = 0; decoder.Next(unit);) {
        units.push_back(unit);
    }
    const std::string text = Utf16ToUtf8(units);
    std::vector<std::size_t> lineEnds;  // just past each line's break: \n, \r\n or \r
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n' || (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n'))) {
            lineEnds.push_back(i + 1);
        }
    }
    if (lineEnds.empty() || lineEnds.back() != text.size()) {
        lineEnds.push_back(text.size());
    }
    const auto fails = [&](std::size_t lines) {
        TextTable table = before;
        try {
            PropertiesUtils::Load(table, std::string_view(text).substr(0, lineEnds[lines - 1]));
            return false;
        } catch (const std::exception&) {
            return true;
        }
    };
    std::size_t low = 1;
    std::size_t high = lineEnds.size();
    while (low < high) {
        const std::size_t middle = low + (high - low) / 2;
        if (fails(middle)) {
            high = middle;
        } else {
            low = middle + 1;
        }
    }
    return low;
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
    for (const auto& resource : resources) {
        const TextTable before = table;
        try {
            PropertiesUtils::LoadResources(table, {resource});
        } catch (const std::exception& e) {
            const std::string line =
                resource.isText ? ":" + std::to_string(LineOfFault(resource.bytes, before)) : "";
            std::fprintf(stderr, "picquiz-tool props: %s%s: %s\n", resource.path.c_str(),
                         line.c_str(), e.what());
            return 1;
        }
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
