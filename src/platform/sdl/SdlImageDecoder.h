#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/Sprite.h"

namespace platform::sdl {

// Decodes JPEG or PNG bytes to RGBA with SDL_image; needs no window.
std::optional<engine::Image> DecodeImage(const std::vector<std::uint8_t>& bytes);
// Makes it the decoder of engine::Sprites.
void InstallImageDecoder();

}  // namespace platform::sdl
