#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/Sprite.h"

namespace platform::sdl {

// Decodes JPEG (TurboJPEG) or PNG (libpng) bytes to RGBA; needs no window. The size is read
// from the header first, so a picture larger than engine::Image::MaxSide on a side is refused
// before any pixel memory is taken; a truncated or damaged file is refused too, where SDL_image
// would hand back a partly grey picture or crash. On failure returns none and, when `error` is
// given, says why.
std::optional<engine::Image> DecodeImage(const std::vector<std::uint8_t>& bytes,
                                         std::string* error = nullptr);
// The size a JPEG or PNG header gives, checked as DecodeImage checks it, without decoding.
std::optional<engine::Sprites::Size> ReadImageSize(const std::vector<std::uint8_t>& bytes,
                                                   std::string* error = nullptr);
// Makes both the decoder of engine::Sprites.
void InstallImageDecoder();

// Writes RGBA pixels (rows top to bottom, `pitch` bytes apart) as a PNG file. False when the
// file cannot be written whole, a full disk included.
bool WritePng(const std::string& file, int width, int height, const std::uint8_t* rgba, int pitch);

}  // namespace platform::sdl
