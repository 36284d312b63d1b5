/*
 * Feeds the SDL image decoder good, oversized, cut and damaged pictures and checks the reason it
 * gives for each refusal. The first test calls DecodeImage directly with bytes; the second goes
 * through Sprites::Load, where the same reason has to end up in the log with the name and file of
 * the picture.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Resources.h"
#include "engine/Sprite.h"
#include "platform/sdl/SdlImageDecoder.h"
#include "support/EngineHarness.h"
#include "support/PictureBytes.h"
#include "support/ScopedTempDir.h"

namespace {
namespace fs = std::filesystem;
using testing_support::Bytes;
using testing_support::JpegClaiming;
using testing_support::PngClaiming;

// A file that cannot be opened gives an empty vector, not an error.
Bytes ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

Bytes Resource(const std::string& path) {
    return testing_support::ResourceBytes(path);
}

// Writes a real PNG and reads it back before the temporary folder is removed. Each pixel takes 4
// bytes, so a row of 4097 pixels is 16388 bytes long.
Bytes PngOfSize(int width, int height) {
    const testing_support::ScopedTempDir dir("pq-png");
    const fs::path file = dir / "picture.png";
    const std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width * 4 * height), 0x80);
    EXPECT_TRUE(platform::sdl::WritePng(file.string(), width, height, rgba.data(), width * 4));
    return ReadFile(file);
}

TEST(ImageDecoderTest, RefusesWhatIsTooLargeOrDoesNotDecodeWholeAndSaysWhy) {
    Bytes badCrc = Resource("ui/icon.png");
    // A PNG ends with a 12-byte IEND chunk, preceded by the 4-byte checksum of the chunk before
    // it, so the byte 20 from the end still lies in the data.
    badCrc[badCrc.size() - 20] ^= 0x55;  // inside the last data chunk
    const Bytes jpeg = Resource("questions/images/country_brazil.jpg");
    struct Case {
        const char* name;
        Bytes bytes;
        std::string error;  // empty: decodes
    };
    // The widths 4096 and 4097 sit on both sides of the limit. The claimed sizes are refused with
    // the size message.
    const std::vector<Case> cases = {
        {"PNG claiming 23200x23200", PngClaiming(23200, 23200),
         "23200x23200 pixels, more than the 4096 a side allows"},
        {"JPEG claiming 65500x65500", JpegClaiming(65500, 65500),
         "65500x65500 pixels, more than the 4096 a side allows"},
        {"one pixel too wide", PngOfSize(4097, 1),
         "4097x1 pixels, more than the 4096 a side allows"},
        {"as wide as allowed", PngOfSize(4096, 1), ""},
        {"truncated JPEG", Bytes(jpeg.begin(), jpeg.begin() + 2000), "JPEG: "},
        {"damaged PNG data", badCrc, "PNG: "},
        {"truncated PNG", Bytes(badCrc.begin(), badCrc.begin() + 100), "PNG: "},
        {"GIF", {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0}, "neither a JPEG nor a PNG picture"},
        {"empty", {}, "empty file"},
        {"a real JPEG", jpeg, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        const auto image = platform::sdl::DecodeImage(c.bytes, &error);
        if (c.error.empty()) {
            ASSERT_TRUE(image) << error;
            EXPECT_EQ(image->rgba.size(),
                      static_cast<std::size_t>(image->width * image->height * 4));
        } else {
            EXPECT_FALSE(image);
            // Finding the text at position 0 makes this a prefix test: after "JPEG: " or "PNG: "
            // the wording may vary.
            EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
        }
    }
}

TEST(ImageDecoderTest, ABrokenResourcePictureIsLoggedOnceWithItsFileAndTheGameGoesOn) {
    testing_support::EngineHarness harness;
    platform::sdl::InstallImageDecoder();
    const testing_support::ScopedTempDir dir("pq-broken-art");
    const fs::path& root = dir.Path();
    const Bytes big = PngClaiming(23200, 23200);
    // The picture is broken by the size it claims, so the log has to carry the decoder's own
    // message.
    dir.Write("ui/icon.png",
              std::string_view(reinterpret_cast<const char*>(big.data()), big.size()));
    engine::Resources::SetRoot(root);

    EXPECT_EQ(engine::Sprites::Load("ui/icon"), nullptr);
    EXPECT_EQ(engine::Sprites::Load("ui/icon"), nullptr);
    EXPECT_EQ(engine::Sprites::Load("ui/missing"), nullptr);
    // The whole log is compared: the second load of the broken picture adds no line, and a picture
    // that does not exist adds none either.
    EXPECT_EQ(harness.LogLines(),
              std::vector<std::string>{"[Sprites] cannot decode 'ui/icon' (" +
                                       (root / "ui" / "icon.png").string() +
                                       "): 23200x23200 pixels, more than the 4096 a side allows"});
}

}  // namespace
