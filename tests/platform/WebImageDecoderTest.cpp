#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "engine/Resources.h"
#include "engine/Sprite.h"
#include "platform/web/WebImageDecoder.h"
#include "support/EngineHarness.h"
#include "support/PictureBytes.h"
#include "support/ScopedTempDir.h"

namespace {
using testing_support::Bytes;
using testing_support::ResourceBytes;

// The desktop decoders' cases (ImageDecoderTest), and the cuts stb_image alone would let by.
TEST(WebImageDecoderTest, RefusesWhatIsTooLargeOrDoesNotDecodeWholeAndSaysWhy) {
    Bytes badCrc = ResourceBytes("ui/icon.png");
    badCrc[badCrc.size() - 20] ^= 0x55;  // inside the last data chunk
    const Bytes jpeg = ResourceBytes("questions/images/country_brazil.jpg");
    Bytes trailing = jpeg;
    trailing.insert(trailing.end(), {0, 1, 2, 3});
    struct Case {
        const char* name;
        Bytes bytes;
        std::string error;  // empty: decodes
    };
    const std::vector<Case> cases = {
        {"PNG claiming 23200x23200", testing_support::PngClaiming(23200, 23200),
         "23200x23200 pixels, more than the 4096 a side allows"},
        {"JPEG claiming 65500x65500", testing_support::JpegClaiming(65500, 65500),
         "65500x65500 pixels, more than the 4096 a side allows"},
        {"one pixel too wide", testing_support::StoredPng(4097, 1),
         "4097x1 pixels, more than the 4096 a side allows"},
        {"as wide as allowed", testing_support::StoredPng(4096, 1), ""},
        {"truncated JPEG", Bytes(jpeg.begin(), jpeg.begin() + 2000), "JPEG: "},
        {"JPEG cut before its end marker", Bytes(jpeg.begin(), jpeg.end() - 2), "JPEG: "},
        {"damaged PNG data", badCrc, "PNG: IDAT: CRC error"},
        {"truncated PNG", Bytes(badCrc.begin(), badCrc.begin() + 100), "PNG: "},
        {"PNG without its end", Bytes(badCrc.begin(), badCrc.end() - 12), "PNG: "},
        {"GIF", {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0}, "neither a JPEG nor a PNG picture"},
        {"empty", {}, "empty file"},
        {"a real JPEG", jpeg, ""},
        {"a real JPEG with bytes after its end", trailing, ""},
        {"a real PNG", ResourceBytes("ui/icon.png"), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        const auto image = platform::web::DecodeImage(c.bytes, &error);
        if (c.error.empty()) {
            ASSERT_TRUE(image) << error;
            EXPECT_GT(image->width, 0);
            EXPECT_EQ(image->rgba.size(),
                      static_cast<std::size_t>(image->width * image->height * 4));
        } else {
            EXPECT_FALSE(image);
            EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
        }
    }
}

TEST(WebImageDecoderTest, DecodesThePixelsThemselves) {
    const auto image = platform::web::DecodeImage(testing_support::StoredPng(3, 2));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width, 3);
    EXPECT_EQ(image->height, 2);
    EXPECT_EQ(image->rgba, std::vector<std::uint8_t>(3 * 2 * 4, 0x80));
}

TEST(WebImageDecoderTest, ABrokenResourcePictureIsLoggedOnceWithItsFileAndTheGameGoesOn) {
    testing_support::EngineHarness harness;
    platform::web::InstallImageDecoder();
    const testing_support::ScopedTempDir dir("pq-broken-art");
    const Bytes big = testing_support::PngClaiming(23200, 23200);
    dir.Write("ui/icon.png",
              std::string_view(reinterpret_cast<const char*>(big.data()), big.size()));
    engine::Resources::SetRoot(dir.Path());

    EXPECT_EQ(engine::Sprites::Load("ui/icon"), nullptr);
    EXPECT_EQ(engine::Sprites::Load("ui/icon"), nullptr);
    EXPECT_EQ(harness.LogLines(),
              std::vector<std::string>{"[Sprites] cannot decode 'ui/icon' (" +
                                       (dir.Path() / "ui" / "icon.png").string() +
                                       "): 23200x23200 pixels, more than the 4096 a side allows"});
}

}  // namespace
