#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>

#include "platform/sdl/SdlBlit.h"
#include "platform/sdl/SdlHandles.h"

namespace {
using platform::sdl::BlitStyle;
using platform::sdl::SdlPtr;

// Random pixels, with as many fully clear and fully opaque ones as in the art and the glyphs.
SdlPtr<SDL_Surface> RandomSurface(int w, int h, Uint32 format, std::mt19937& random) {
    SdlPtr<SDL_Surface> surface(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, format));
    auto* pixels = static_cast<Uint8*>(surface->pixels);
    const SDL_PixelFormat& f = *surface->format;
    for (int y = 0; y < h; ++y) {
        auto* row =
            reinterpret_cast<Uint32*>(pixels + static_cast<std::ptrdiff_t>(y) * surface->pitch);
        for (int x = 0; x < w; ++x) {
            auto pixel = static_cast<Uint32>(random());
            if (f.Amask) {
                const int kind = static_cast<int>(random() % 4);
                const Uint32 alpha = kind == 0   ? 0
                                     : kind == 1 ? 255
                                                 : static_cast<Uint32>(random() % 256);
                pixel = (pixel & ~f.Amask) | (alpha << f.Ashift);
            }
            row[x] = pixel;
        }
    }
    return surface;
}

SdlPtr<SDL_Surface> Copy(const SDL_Surface& surface) {
    SdlPtr<SDL_Surface> copy(
        SDL_CreateRGBSurfaceWithFormat(0, surface.w, surface.h, 32, surface.format->format));
    std::memcpy(copy->pixels, surface.pixels,
                static_cast<std::size_t>(surface.h) * static_cast<std::size_t>(surface.pitch));
    return copy;
}

// Every combination the game's frames are made of (and one SDL keeps), each against
// SDL_BlitSurface, byte for byte (the fourth byte of a surface without alpha too): whole, cut by
// the clip rectangle, hanging over the target's edges, outside the clip. Each kernel is held
// against the loop SDL picks for it, so one that rounds a single value differently fails here.
TEST(SdlBlitTest, PutsTheSamePixelsAsSdlsBlitter) {
    const struct {
        const char* name;
        Uint32 source;
        Uint32 target;
    } formats[] = {
        {"picture onto RGBA", SDL_PIXELFORMAT_ABGR8888, SDL_PIXELFORMAT_ABGR8888},
        {"text onto RGBA", SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_ABGR8888},
        {"picture onto a window", SDL_PIXELFORMAT_ABGR8888, SDL_PIXELFORMAT_RGB888},
        {"text onto a window", SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_RGB888},
        {"picture onto ARGB", SDL_PIXELFORMAT_ABGR8888, SDL_PIXELFORMAT_ARGB8888},
    };
    const struct {
        const char* name;
        BlitStyle style;
    } styles[] = {
        {"copy", {255, 255, 255, 255, false}},
        {"blend", {255, 255, 255, 255, true}},
        {"tinted", {26, 15, 56, 255, true}},
        {"see-through", {255, 255, 255, 153, true}},
        {"tinted and see-through", {26, 15, 56, 77, true}},
        {"dimmed", {153, 153, 153, 153, true}},
    };
    const struct {
        const char* name;
        int x;
        int y;
        SDL_Rect clip;
    } places[] = {
        {"inside", 5, 7, {0, 0, 64, 48}},
        {"cut by the clip", -3, 2, {4, 3, 40, 30}},
        {"over the edges", 40, 30, {0, 0, 64, 48}},
        {"outside the clip", 0, 0, {50, 40, 10, 5}},
    };
    std::mt19937 random(16);
    // Eight pixels at a time where the processor can, and four.
    for (const bool wide : {true, false}) {
        platform::sdl::UseWideBlends(wide);
        for (const auto& f : formats) {
            for (const auto& s : styles) {
                for (const auto& p : places) {
                    SCOPED_TRACE(std::string(wide ? "wide, " : "") + f.name + ", " + s.name + ", " +
                                 p.name);
                    const auto source = RandomSurface(37, 29, f.source, random);
                    const auto target = RandomSurface(64, 48, f.target, random);
                    const auto expected = Copy(*target);
                    SDL_SetClipRect(target.get(), &p.clip);
                    SDL_SetClipRect(expected.get(), &p.clip);

                    SDL_SetSurfaceColorMod(source.get(), s.style.r, s.style.g, s.style.b);
                    SDL_SetSurfaceAlphaMod(source.get(), s.style.a);
                    SDL_SetSurfaceBlendMode(
                        source.get(), s.style.blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
                    SDL_Rect at{p.x, p.y, 0, 0};
                    ASSERT_EQ(SDL_BlitSurface(source.get(), nullptr, expected.get(), &at), 0);
                    // The game's combinations run in its own loops (where SDL's are known: on a
                    // processor with MMX, as here); a copy between two formats is SDL's, but for a
                    // picture copied onto a window.
                    const bool game = f.target != SDL_PIXELFORMAT_ARGB8888;
                    if (game && SDL_HasMMX()) {
                        const bool pictureOntoWindow = f.source == SDL_PIXELFORMAT_ABGR8888 &&
                                                       f.target == SDL_PIXELFORMAT_RGB888;
                        const bool plainCopy = !s.style.blend && s.style.a == 255 &&
                                               (s.style.r & s.style.g & s.style.b) == 255;
                        EXPECT_EQ(platform::sdl::BlitsItself(source.get(), target.get(), s.style),
                                  s.style.blend || f.source == f.target ||
                                      (pictureOntoWindow && plainCopy));
                    }
                    ASSERT_EQ(
                        platform::sdl::BlitLikeSdl(source.get(), target.get(), p.x, p.y, s.style),
                        0);
                    const auto bytes = static_cast<std::size_t>(target->h) *
                                       static_cast<std::size_t>(target->pitch);
                    EXPECT_EQ(std::memcmp(target->pixels, expected->pixels, bytes), 0);
                }
            }
        }
    }
    platform::sdl::UseWideBlends(true);
}

}  // namespace

// A see-through rectangle over each target the game draws on, against SDL's software renderer
// filling the same rectangle inside the same clip.
TEST(SdlBlitTest, FillsSeeThroughRectanglesAsSdlDoes) {
    const Uint32 targets[] = {SDL_PIXELFORMAT_ABGR8888, SDL_PIXELFORMAT_ARGB8888,
                              SDL_PIXELFORMAT_RGB888};
    const SDL_Color colours[] = {{0, 0, 0, 0},       {255, 255, 255, 1}, {26, 15, 56, 77},
                                 {0, 0, 0, 140},     {10, 6, 22, 158},   {255, 128, 3, 254},
                                 {200, 100, 50, 255}};
    const SDL_Rect rects[] = {{3, 4, 37, 21}, {-5, 10, 30, 50}, {60, 40, 9, 9}, {70, 0, 5, 5}};
    std::mt19937 random(9);
    for (const Uint32 format : targets) {
        for (const SDL_Color& c : colours) {
            for (const SDL_Rect& rect : rects) {
                SCOPED_TRACE(std::string(SDL_GetPixelFormatName(format)) + " alpha " +
                             std::to_string(c.a) + " at " + std::to_string(rect.x));
                const auto target = RandomSurface(64, 48, format, random);
                const auto expected = Copy(*target);
                const SDL_Rect clip{1, 2, 60, 44};
                SDL_SetClipRect(target.get(), &clip);
                {
                    const SdlPtr<SDL_Renderer> renderer(SDL_CreateSoftwareRenderer(expected.get()));
                    SDL_RenderSetClipRect(renderer.get(), &clip);
                    SDL_SetRenderDrawBlendMode(renderer.get(), SDL_BLENDMODE_BLEND);
                    SDL_SetRenderDrawColor(renderer.get(), c.r, c.g, c.b, c.a);
                    SDL_RenderFillRect(renderer.get(), &rect);
                    SDL_RenderFlush(renderer.get());
                }
                EXPECT_TRUE(
                    platform::sdl::BlendFillLikeSdl(target.get(), rect, c.r, c.g, c.b, c.a));
                const auto bytes =
                    static_cast<std::size_t>(target->h) * static_cast<std::size_t>(target->pitch);
                EXPECT_EQ(std::memcmp(target->pixels, expected->pixels, bytes), 0);
            }
        }
    }
}
