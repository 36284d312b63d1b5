#include <gtest/gtest.h>

#include <cstdint>

#include "engine/RoundedSprite.h"
#include "engine/Sprite.h"

namespace {

std::uint8_t AlphaAt(const engine::Sprite& sprite, int x, int y) {
    const engine::Image& image = *sprite.GetImage();
    return image.rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) +
                       static_cast<std::size_t>(x)) *
                          4 +
                      3];
}

// Each corner is cut round: clear at the very corner, smooth on the arc, untouched beyond the
// radius and along the sides; the colours stay, and the source is left as it was.
TEST(RoundedSpriteTest, CutsEachCornerRoundAndLeavesTheRest) {
    const engine::SpritePtr source = engine::Sprites::Solid(64, 40, 0x336699ffu, "card");
    const engine::SpritePtr round = engine::RoundCorners(*source, 8.0f);
    ASSERT_NE(round, nullptr);
    EXPECT_EQ(round->Name(), "card");
    EXPECT_EQ(round->Width(), 64);
    EXPECT_EQ(round->Height(), 40);
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{63, 0}, std::pair{0, 39},
                               std::pair{63, 39}, std::pair{1, 1}}) {
        EXPECT_EQ(AlphaAt(*round, x, y), 0) << x << "," << y;
    }
    // On the arc (about 5.66 px from the corner along the diagonal) partly clear.
    const std::uint8_t arc = AlphaAt(*round, 2, 2);
    EXPECT_GT(arc, 0);
    EXPECT_LT(arc, 255);
    for (const auto& [x, y] : {std::pair{8, 0}, std::pair{0, 8}, std::pair{6, 6}, std::pair{32, 0},
                               std::pair{0, 20}, std::pair{32, 20}, std::pair{55, 39}}) {
        EXPECT_EQ(AlphaAt(*round, x, y), 255) << x << "," << y;
    }
    EXPECT_EQ(round->GetImage()->rgba[0], 0x33);
    EXPECT_EQ(AlphaAt(*source, 0, 0), 255);
}

TEST(RoundedSpriteTest, TheRadiusStopsAtHalfTheShorterSide) {
    const engine::SpritePtr source = engine::Sprites::Solid(20, 10, 0xffffffffu, "bar");
    const engine::SpritePtr pill = engine::RoundCorners(*source, 50.0f);
    EXPECT_EQ(AlphaAt(*pill, 10, 0), 255);  // the flat middle of a pill
    EXPECT_EQ(AlphaAt(*pill, 0, 0), 0);
    EXPECT_EQ(AlphaAt(*engine::RoundCorners(*source, 0.0f), 0, 0), 255);
    EXPECT_EQ(engine::RoundCorners(engine::Sprite("empty", nullptr), 4.0f), nullptr);
}

}  // namespace
