#pragma once

#include <cstdint>

struct SDL_Rect;
struct SDL_Surface;

namespace platform::sdl {

// How a blit treats each pixel: SDL's colour and alpha modulation, and alpha blending or a
// plain copy.
struct BlitStyle {
    std::uint8_t r = 255;
    std::uint8_t g = 255;
    std::uint8_t b = 255;
    std::uint8_t a = 255;
    bool blend = true;
};

// Blits the whole of `source` with its top-left corner at (x, y) onto `target`, inside the
// target's clip rectangle, as SDL_BlitSurface does with the style set on the source: the same
// pixels, to the last bit. The combinations a frame of this game is made of (pictures and
// texts, 32-bit, onto a 32-bit surface) run here with SDL's own arithmetic for each, skipping
// runs of clear pixels and copying opaque ones, which SDL's per-pixel loops do not; a copy
// keeps to the cache (SDL's streams past it, and the blends drawn on top then wait for memory).
// Any other combination goes to SDL_BlitSurface. Returns what SDL_BlitSurface would.
int BlitLikeSdl(SDL_Surface* source, SDL_Surface* target, int x, int y, const BlitStyle& style);

// Blends one colour over `rect` of a 32-bit `target`, cut to its clip rectangle, as the software
// renderer fills a see-through rectangle (SDL_BLENDMODE_BLEND): the same pixels, four at a time.
// False, and nothing drawn, for a target of another format: the renderer fills it then.
bool BlendFillLikeSdl(SDL_Surface* target, const SDL_Rect& rect, std::uint8_t r, std::uint8_t g,
                      std::uint8_t b, std::uint8_t a);

// Whether BlendFillLikeSdl fills this target itself.
bool BlendFillsItself(const SDL_Surface* target);

// Whether the blends may take eight pixels at a time where the processor can (AVX2), which they
// do unless told otherwise; the same pixels either way. For tests, to hold both to SDL's.
void UseWideBlends(bool wide);

// Whether BlitLikeSdl does this combination itself (for tests).
bool BlitsItself(const SDL_Surface* source, const SDL_Surface* target, const BlitStyle& style);

}  // namespace platform::sdl
