// picquiz-tool check-content [--keys FILE] [RESOURCES]: the content faults that would break or
// spoil play, found by reading the content through the game's own loaders.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/Resources.h"
#include "platform/sdl/SdlContentCheck.h"
#include "platform/sdl/SdlImageDecoder.h"
#include "tool/ContentCheck.h"
#include "tool/ToolCommand.h"

namespace {
constexpr const char* Usage = "[--keys FILE] [RESOURCES]";
// The keys the code asks for live beside the content scripts, outside the shipped resources.
constexpr const char* DefaultKeysFile = "../tools/content/required_keys.txt";

int PrintUsage() {
    std::fprintf(stderr, "usage: picquiz-tool check-content %s\n", Usage);
    return 2;
}

std::optional<ContentCheck::PictureSize> DecodePicture(const std::vector<std::uint8_t>& bytes,
                                                       std::string& error) {
    const auto image = platform::sdl::DecodeImage(bytes, &error);
    if (!image) {
        return std::nullopt;
    }
    return ContentCheck::PictureSize{image->width, image->height};
}

int Run(const std::vector<std::string>& args) {
    std::filesystem::path resources = engine::Resources::Root();
    std::filesystem::path keysFile;
    bool haveResources = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--keys" && i + 1 < args.size()) {
            keysFile = args[++i];
        } else if (!haveResources && !args[i].starts_with("-")) {
            resources = args[i];
            haveResources = true;
        } else {
            return PrintUsage();
        }
    }
    if (!std::filesystem::is_directory(resources)) {
        std::fprintf(stderr, "picquiz-tool check-content: no resources folder %s\n",
                     resources.string().c_str());
        return 2;
    }
    if (keysFile.empty()) {
        keysFile = resources / DefaultKeysFile;
    }
    std::ifstream in(keysFile, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "picquiz-tool check-content: cannot read the key list %s\n",
                     keysFile.string().c_str());
        return 2;
    }
    const std::string keyText(std::istreambuf_iterator<char>(in), {});

    engine::Resources::SetRoot(resources);
    const auto report =
        ContentCheck::Run(ContentCheck::ParseKeyList(keyText),
                          {&DecodePicture, &platform::sdl::CheckFont, &platform::sdl::CheckClip});
    for (const auto& fault : report.faults) {
        std::printf("%s\n", fault.ToString().c_str());
    }
    std::printf("check-content: %zu questions, %zu faults\n", report.questionCount,
                report.faults.size());
    return report.faults.empty() ? 0 : 1;
}

const ToolCommand::Registration registration(
    "check-content",
    std::string(Usage) +
        "  check the catalogue and text tables as the game reads them, and that every picture, "
        "font and clip decodes whole",
    Run);
}  // namespace
