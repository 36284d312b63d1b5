/*
 * Rounds a sprite's corners by scaling alpha in a copy of its image. Coverage is worked out for
 * the top left corner and mirrored to the other three.
 */
#include "engine/RoundedSprite.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <utility>

namespace engine {

SpritePtr RoundCorners(const Sprite& sprite, float radiusPixels) {
    const std::shared_ptr<const Image>& source = sprite.GetImage();
    if (!source || source->width <= 0 || source->height <= 0) {
        return nullptr;
    }
    const float radius =
        std::min(radiusPixels, static_cast<float>(std::min(source->width, source->height)) / 2.0f);
    // Written as a negation so that a NaN radius also takes this branch.
    if (!(radius > 0.0f)) {
        return std::make_shared<Sprite>(sprite.Name(), source);
    }
    // The source image is shared and const, so the pixels are changed in a copy.
    auto image = std::make_shared<Image>(*source);
    const int span = static_cast<int>(std::ceil(radius));
    const int w = image->width;
    const int h = image->height;
    // Only the four squares of `span` pixels at the corners change; each pixel keeps the part
    // of its alpha that lies inside the circle about the corner's centre.
    for (int dy = 0; dy < span; ++dy) {
        for (int dx = 0; dx < span; ++dx) {
            const float x = radius - (static_cast<float>(dx) + 0.5f);
            const float y = radius - (static_cast<float>(dy) + 0.5f);
            // At or past the centre lines nothing is cut. With height 5 and radius 2.5 the middle
            // row has y = 0, and skipping it keeps its pixels from being scaled twice by the
            // mirrored writes.
            if (x <= 0.0f || y <= 0.0f) {
                continue;
            }
            // Coverage falls from 1 to 0 across one pixel around the edge. With radius 4, pixel
            // (0, 0) lies 4.95 from the centre and clears; pixel (1, 0) lies 4.30 away, keeps
            // about 0.2, and alpha 255 becomes 51.
            const float inside = std::clamp(radius - std::hypot(x, y) + 0.5f, 0.0f, 1.0f);
            if (inside >= 1.0f) {
                continue;
            }
            for (const auto& [px, py] :
                 {std::pair{dx, dy}, std::pair{w - 1 - dx, dy}, std::pair{dx, h - 1 - dy},
                  std::pair{w - 1 - dx, h - 1 - dy}}) {
                std::uint8_t& alpha =
                    image->rgba[(static_cast<std::size_t>(py) * static_cast<std::size_t>(w) +
                                 static_cast<std::size_t>(px)) *
                                    4 +
                                3];
                alpha = static_cast<std::uint8_t>(std::lround(alpha * inside));
            }
        }
    }
    return std::make_shared<Sprite>(sprite.Name(), std::move(image));
}

}  // namespace engine
