/*
 * Checks the length read from Ogg Vorbis bytes, using loose bounds for real clips and exactly zero
 * for input that gives no length.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/web/OggLength.h"
#include "support/PictureBytes.h"

namespace {

TEST(WebOggLengthTest, AClipLastsItsLastGranuleOverItsSampleRate) {
    const std::vector<std::uint8_t> clip = testing_support::ResourceBytes("audio/sound_click.ogg");
    const float seconds = platform::web::OggVorbisSeconds(clip);
    EXPECT_GT(seconds, 0.05f);
    EXPECT_LT(seconds, 5.0f);
    const std::vector<std::uint8_t> music = testing_support::ResourceBytes("audio/music_game.ogg");
    EXPECT_GT(platform::web::OggVorbisSeconds(music), 20.0f);

    // Not Ogg Vorbis, or cut before its first packet: no length.
    EXPECT_EQ(platform::web::OggVorbisSeconds({}), 0.0f);
    EXPECT_EQ(platform::web::OggVorbisSeconds({'O', 'g', 'g', 'S'}), 0.0f);
    // An Ogg page header takes 27 bytes before its segment table, so 30 bytes end before the first
    // Vorbis packet is complete.
    EXPECT_EQ(
        platform::web::OggVorbisSeconds(std::vector<std::uint8_t>(clip.begin(), clip.begin() + 30)),
        0.0f);
    EXPECT_EQ(platform::web::OggVorbisSeconds(testing_support::ResourceBytes("ui/icon.png")), 0.0f);
}

}  // namespace
