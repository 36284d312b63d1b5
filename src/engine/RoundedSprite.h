#pragma once

#include "engine/Sprite.h"

namespace engine {

// A copy of `sprite` with its corners cut round at `radiusPixels`: outside the rounded
// rectangle the pixels are clear, on its edge as clear as they lie outside, so the curve is
// smooth. The cut is in the pixels themselves, so every backend draws it as it draws any
// picture with alpha. The sprite's pixels are taken (decoded now if they are not yet). None for
// a sprite without pixels; a sprite of the same pixels when the radius is 0 or less. The radius
// is at most half the shorter side.
SpritePtr RoundCorners(const Sprite& sprite, float radiusPixels);

}  // namespace engine
