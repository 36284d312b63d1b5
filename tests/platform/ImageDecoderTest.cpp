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
#include "support/ScopedTempDir.h"

namespace {
namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

Bytes ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

Bytes Resource(const std::string& path) {
    return ReadFile(fs::path(PICQUIZ_RESOURCES_DIR) / path);
}

void PutBigEndian(Bytes& bytes, std::size_t at, std::uint32_t value, int size) {
    for (int i = 0; i < size; ++i) {
        bytes[at + static_cast<std::size_t>(i)] =
            static_cast<std::uint8_t>(value >> (8 * (size - 1 - i)));
    }
}

std::uint32_t Crc32(const std::uint8_t* data, std::size_t size) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        for (int bit = 0; bit < 8; ++bit) {
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
        }
    }
    return ~crc;
}

// A real PNG whose header claims another size (with a CRC that holds): what an edited file
// in a copy of resources/ looks like.
Bytes PngClaiming(std::uint32_t width, std::uint32_t height) {
    Bytes png = Resource("ui/icon.png");
    PutBigEndian(png, 16, width, 4);  // IHDR data starts after the signature, length and type
    PutBigEndian(png, 20, height, 4);
    PutBigEndian(png, 29, Crc32(png.data() + 12, 17), 4);
    return png;
}

// A real JPEG whose frame header claims another size.
Bytes JpegClaiming(std::uint16_t width, std::uint16_t height) {
    Bytes jpeg = Resource("questions/images/country_brazil.jpg");
    for (std::size_t i = 2; i + 9 < jpeg.size(); ++i) {
        if (jpeg[i] == 0xFF && (jpeg[i + 1] == 0xC0 || jpeg[i + 1] == 0xC2)) {
            PutBigEndian(jpeg, i + 5, height, 2);
            PutBigEndian(jpeg, i + 7, width, 2);
            return jpeg;
        }
    }
    ADD_FAILURE() << "no frame header";
    return jpeg;
}

Bytes PngOfSize(int width, int height) {
    const testing_support::ScopedTempDir dir("pq-png");
    const fs::path file = dir / "picture.png";
    const std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width * 4 * height), 0x80);
    EXPECT_TRUE(platform::sdl::WritePng(file.string(), width, height, rgba.data(), width * 4));
    return ReadFile(file);
}

TEST(ImageDecoderTest, RefusesWhatIsTooLargeOrDoesNotDecodeWholeAndSaysWhy) {
    Bytes badCrc = Resource("ui/icon.png");
    badCrc[badCrc.size() - 20] ^= 0x55;  // inside the last data chunk
    const Bytes jpeg = Resource("questions/images/country_brazil.jpg");
    struct Case {
        const char* name;
        Bytes bytes;
        std::string error;  // empty: decodes
    };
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
    dir.Write("ui/icon.png",
              std::string_view(reinterpret_cast<const char*>(big.data()), big.size()));
    engine::Resources::SetRoot(root);

    EXPECT_EQ(engine::Sprites::Load("ui/icon"), nullptr);
    EXPECT_EQ(engine::Sprites::Load("ui/icon"), nullptr);
    EXPECT_EQ(engine::Sprites::Load("ui/missing"), nullptr);
    EXPECT_EQ(harness.LogLines(),
              std::vector<std::string>{"[Sprites] cannot decode 'ui/icon' (" +
                                       (root / "ui" / "icon.png").string() +
                                       "): 23200x23200 pixels, more than the 4096 a side allows"});
}

}  // namespace
