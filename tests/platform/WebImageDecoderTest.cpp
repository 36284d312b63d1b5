/*
 * Checks the web picture decoder at two levels. The first tests feed byte arrays straight to
 * DecodeImage, CheckImage and ReadImageSize and compare their verdicts with one another. The last
 * installs the decoder and goes through the sprite loader, where a picture's size is known at load
 * but its pixels are decoded only on demand, so a fault can surface at either moment and must be
 * logged once.
 */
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

// The desktop decoders' cases (ImageDecoderTest), and the cuts stb_image alone would let by; the
// size reader refuses what is too large or has no header on the same terms, and leaves a fault
// further on to the decode; the check for pictures the browser decodes refuses exactly what the
// decode refuses.
TEST(WebImageDecoderTest, RefusesWhatIsTooLargeOrDoesNotDecodeWholeAndSaysWhy) {
    Bytes badCrc = ResourceBytes("ui/icon.png");
    // A PNG ends with a 12-byte IEND chunk, preceded by the 4-byte CRC of the last data chunk.
    // Twenty bytes from the end is therefore 4 bytes before that CRC, in the data it covers, so
    // the stored CRC no longer matches.
    badCrc[badCrc.size() - 20] ^= 0x55;  // inside the last data chunk
    const Bytes jpeg = ResourceBytes("questions/images/country_brazil.jpg");
    Bytes trailing = jpeg;
    trailing.insert(trailing.end(), {0, 1, 2, 3});
    struct Case {
        const char* name;
        Bytes bytes;
        std::string error;  // empty: decodes
        bool sized = true;  // the size reader gives a size (else it fails as the decode does)
    };
    // Rows that leave out the last field keep sized at true: their header is whole, so a size is
    // expected even where the decode fails. The 4097 and 4096 wide rows sit on either side of the
    // limit. The cuts taken from badCrc lose its tail: dropping 12 bytes removes exactly the IEND
    // chunk.
    const std::vector<Case> cases = {
        {"PNG claiming 23200x23200", testing_support::PngClaiming(23200, 23200),
         "23200x23200 pixels, more than the 4096 a side allows", false},
        {"JPEG claiming 65500x65500", testing_support::JpegClaiming(65500, 65500),
         "65500x65500 pixels, more than the 4096 a side allows", false},
        {"one pixel too wide", testing_support::StoredPng(4097, 1),
         "4097x1 pixels, more than the 4096 a side allows", false},
        {"as wide as allowed", testing_support::StoredPng(4096, 1), ""},
        {"truncated JPEG", Bytes(jpeg.begin(), jpeg.begin() + 2000), "JPEG: "},
        {"JPEG cut before its end marker", Bytes(jpeg.begin(), jpeg.end() - 2), "JPEG: "},
        {"damaged PNG data", badCrc, "PNG: IDAT: CRC error"},
        {"truncated PNG", Bytes(badCrc.begin(), badCrc.begin() + 100), "PNG: "},
        {"PNG without its end", Bytes(badCrc.begin(), badCrc.end() - 12), "PNG: "},
        {"GIF",
         {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0},
         "neither a JPEG nor a PNG picture",
         false},
        {"empty", {}, "empty file", false},
        {"a JPEG cut inside its header", Bytes(jpeg.begin(), jpeg.begin() + 30), "JPEG: ", false},
        {"a PNG cut inside IHDR", Bytes(badCrc.begin(), badCrc.begin() + 20), "PNG: ", false},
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
            // A search with rfind from position 0 can match only at the start, so this is a prefix
            // test. A row may thus give just "JPEG: " and leave the library's own wording open.
            EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
        }
        std::string checkError;
        // The check must agree with the decode on every row. For rows that decode, the expected
        // text is empty and matches anything, so only this verdict counts there.
        EXPECT_EQ(platform::web::CheckImage(c.bytes, checkError), image.has_value());
        EXPECT_EQ(checkError.rfind(c.error, 0), 0u) << checkError;
        std::string sizeError;
        const auto size = platform::web::ReadImageSize(c.bytes, &sizeError);
        if (c.sized) {
            ASSERT_TRUE(size) << sizeError;
            // A damaged body still yields a size, but there is no decoded image to compare it
            // with.
            if (image) {
                EXPECT_EQ(size->width, image->width);
                EXPECT_EQ(size->height, image->height);
            }
        } else {
            EXPECT_FALSE(size);
            EXPECT_EQ(sizeError.rfind(c.error, 0), 0u) << sizeError;
        }
    }
}

TEST(WebImageDecoderTest, DecodesThePixelsThemselves) {
    const auto image = platform::web::DecodeImage(testing_support::StoredPng(3, 2));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width, 3);
    EXPECT_EQ(image->height, 2);
    // Alpha is included: all 3 * 2 * 4 = 24 bytes are expected to be 0x80.
    EXPECT_EQ(image->rgba, std::vector<std::uint8_t>(3 * 2 * 4, 0x80));
}

TEST(WebImageDecoderTest, ABrokenResourcePictureIsLoggedOnceWithItsFileAndTheGameGoesOn) {
    testing_support::EngineHarness harness;
    platform::web::InstallImageDecoder();
    const testing_support::ScopedTempDir dir("pq-broken-art");
    const Bytes big = testing_support::PngClaiming(23200, 23200);
    dir.Write("ui/icon.png",
              std::string_view(reinterpret_cast<const char*>(big.data()), big.size()));

    // A body cut short shows only when the picture is drawn; it is named then, once.
    const Bytes icon = ResourceBytes("ui/icon.png");
    // The first 300 bytes still hold the header, so loading succeeds and reports the width of 512;
    // the missing data is noticed only by GetImage.
    dir.Write("ui/cut.png", std::string_view(reinterpret_cast<const char*>(icon.data()), 300));
    engine::Resources::SetRoot(dir.Path());
    const engine::SpritePtr cut = engine::Sprites::Load("ui/cut");
    ASSERT_NE(cut, nullptr);
    EXPECT_EQ(cut->Width(), 512);
    EXPECT_TRUE(harness.LogLines().empty());
    EXPECT_EQ(cut->GetImage(), nullptr);
    EXPECT_EQ(cut->GetImage(), nullptr);
    // The second GetImage also gives null, but adds no line.
    EXPECT_EQ(harness.LogLines().size(), 1u);
    // Cleared so that the exact comparison below sees only what loading the icon logs.
    harness.ClearLog();

    // Unlike the cut picture, this one is refused at load, because its header already claims a
    // side over the limit. Asking twice must still leave a single line.
    EXPECT_EQ(engine::Sprites::Load("ui/icon"), nullptr);
    EXPECT_EQ(engine::Sprites::Load("ui/icon"), nullptr);
    EXPECT_EQ(harness.LogLines(),
              std::vector<std::string>{"[Sprites] cannot decode 'ui/icon' (" +
                                       (dir.Path() / "ui" / "icon.png").string() +
                                       "): 23200x23200 pixels, more than the 4096 a side allows"});
}

}  // namespace
