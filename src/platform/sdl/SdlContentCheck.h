#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform::sdl {

// What the content check needs from the platform beyond pictures (see SdlImageDecoder.h):
// whether a font or a clip decodes whole. Each returns the fault, or an empty text when there
// is none. Neither needs a window or a sound device.

// A TrueType or OpenType font: every table lies inside the file and its checksum holds, SDL_ttf
// opens it, and it has and draws a glyph for every character of `text` (white space aside).
std::string CheckFont(const std::vector<std::uint8_t>& bytes, std::string_view text);

// A sound clip: an Ogg file is whole (every page passes its checksum and the stream ends with
// its last page), and SDL_mixer decodes it, as the game does, to some sound.
std::string CheckClip(const std::vector<std::uint8_t>& bytes);

}  // namespace platform::sdl
