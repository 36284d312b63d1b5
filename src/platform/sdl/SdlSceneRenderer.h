#pragma once

#include <SDL_rect.h>
#include <SDL_stdinc.h>

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/DrawList.h"
#include "platform/sdl/FrameTransform.h"
#include "platform/sdl/SdlHandles.h"
#include "platform/sdl/SdlPictureCache.h"
#include "platform/sdl/SdlTextRenderer.h"

struct SDL_Renderer;
struct SDL_Surface;

namespace platform::sdl {

// Draws a frame's draw list onto an SDL renderer, inside the frame of the output and black
// around it. Pictures are blitted from the picture cache (their own pixels, or a copy at the
// size they are drawn at) straight onto the renderer's surface, as its software renderer would
// blit them, with the same pixels as a result.
class SdlSceneRenderer {
public:
    explicit SdlSceneRenderer(SDL_Renderer* renderer);
    SdlSceneRenderer(const SdlSceneRenderer&) = delete;
    SdlSceneRenderer& operator=(const SdlSceneRenderer&) = delete;

    // `target`, when given, is the 32-bit surface the software renderer draws on: the black
    // around (or under) the frame and opaque fills then go straight to its pixels, many times
    // faster than SDL's clear and fills. Black is not drawn where the list's first command
    // covers the frame with opaque pixels.
    void Draw(const engine::DrawList& list, const FrameTransform& frame,
              SDL_Surface* target = nullptr);

    const SdlPictureCache& Pictures() const { return pictures_; }
    // The frame drawn last stands still: its pictures of 64 KiB and more that it drew only
    // through copies at their drawn size let go of their own pixels. Returns how many did.
    std::size_t LetGoOfOriginals(const engine::DrawList& drawn);
    // Forgets the pictures `next` does not draw (their surfaces, copies and textures).
    void ForgetAllBut(const engine::DrawList& next);
    // Whether the last frame started from the kept pixels under a backdrop (see KeptLayer).
    bool StartedFromKeptLayer() const { return startedFromKept_; }
    const SdlTextRenderer& Text() const { return text_; }

private:
    // How a sprite command is drawn, and where.
    struct SpriteBlit {
        enum class Way { None, Direct, Renderer } way = Way::None;
        SdlPictureCache::Picture* picture = nullptr;
        SDL_Surface* source = nullptr;  // Direct: the picture, or its copy at the drawn size
        SDL_FRect box{};                // the command's rectangle in output pixels
        SDL_Rect at{};                  // the whole pixels the renderer would draw it at
        bool blend = true;
        // Direct: the band of it that paints opaque pixels whatever lies below (known once the
        // pixels it is drawn from are), in output pixels; empty when none is known.
        SDL_Rect opaque{};
    };

    // The frame's pixels under rectangles across most of the frame (a dialog's dim backdrop),
    // kept from an earlier frame: while the commands up to it stay the same, the
    // frame starts from these pixels and draws only what lies above. The pixels are taken once
    // the same commands come twice in a row, so a scene that changes every frame pays nothing.
    struct KeptLayer {
        // The commands up to and with the backdrop, as the last frame had them.
        std::vector<engine::DrawCommand> commands;
        int artScale = 0;           // the art set its pictures came from
        std::string texts;          // of the text commands
        std::vector<Uint8> pixels;  // the frame's rows after the backdrop, when taken
        const SDL_Surface* target = nullptr;
        SDL_Rect frame{};
        SDL_Rect clip{};  // the clip in effect after the backdrop
    };

    // Whether commands [0, end] of `list` are those the kept layer has, drawn alike.
    bool SameAsKept(const engine::DrawList& list, std::size_t end, const SDL_Rect& frame) const;
    void Keep(const engine::DrawList& list, std::size_t end, const SDL_Rect& frame);
    void TakeKept(const SDL_Rect& frame);
    // The frame's pixels into the kept layer, or back onto the target.
    void CopyKept(const SDL_Rect& frame, bool toTarget);
    // Black around the frame, in the output's bars.
    void FillBars(const FrameTransform& frame);

    // Where later commands paint every pixel opaquely (an opaque picture copied, an opaque
    // fill), as (command, pixels) in list order: what an earlier command would draw there is
    // painted over in the same frame, so it is not drawn at all.
    void FindCovers(const engine::DrawList& list, const FrameTransform& frame);
    // Calls paint(band) for the parts of `area` that the later cover hiding most of it leaves
    // open (all of it, when none does), with the target's clip set to each part.
    template <class Paint>
    void DrawUncovered(const SDL_Rect& area, Paint paint);
    // `scale`: make the picture's copy at the drawn size when it needs one.
    SpriteBlit PlanSprite(const engine::DrawCommand& command, const FrameTransform& frame,
                          bool scale);
    void ClearBehind(const engine::DrawList& list, const FrameTransform& frame);
    bool CoversFrameOpaquely(const engine::DrawCommand& command, const FrameTransform& frame);
    void DrawRect(const engine::DrawCommand& command, const FrameTransform& frame);
    void DrawSprite(const engine::DrawCommand& command, const FrameTransform& frame);
    void DrawText(const engine::DrawList& list, const engine::DrawCommand& command,
                  const FrameTransform& frame);
    void SetClip(const engine::DrawCommand& command, const FrameTransform& frame);
    // Only clip_, not the renderer's.
    void SetClipRect(const engine::DrawCommand& command, const FrameTransform& frame);
    // Onto the target surface, inside the clip, as the software renderer would blit it.
    void BlitDirect(SDL_Surface* source, int x, int y, engine::Color color, bool blend);
    // Through the renderer, which scales the picture itself: where its scaling clips the
    // picture differently from a blit of a scaled copy, and when there is no surface to blit to.
    void RenderSprite(SdlPictureCache::Picture& picture, const engine::Sprite& sprite,
                      const SDL_FRect& box, const engine::DrawCommand& command, bool blend);

    SDL_Renderer* renderer_;
    SDL_Surface* target_ = nullptr;
    SDL_Rect clip_{};  // where the list's last clip leaves drawing open, in output pixels
    std::vector<std::pair<std::size_t, SDL_Rect>> covers_;
    std::size_t current_ = 0;  // the command being drawn
    // The last of the rectangles across most of the frame, and the clip after it (when found).
    std::optional<std::size_t> backdrop_;
    SDL_Rect backdropClip_{};
    std::vector<SDL_Rect> bands_;  // FindCovers' rectangles that may make a backdrop
    // While the kept layer's pixels are taken: covers above the backdrop hide nothing below it.
    bool keeping_ = false;
    bool startedFromKept_ = false;
    KeptLayer kept_;
    SdlTextRenderer text_;
    SdlPictureCache pictures_;
};

}  // namespace platform::sdl
