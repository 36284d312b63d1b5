#pragma once

#include <cstddef>
#include <memory>
#include <unordered_map>

#include "engine/DrawList.h"
#include "engine/Sprite.h"
#include "platform/sdl/FrameTransform.h"
#include "platform/sdl/SdlHandles.h"
#include "platform/sdl/SdlTextRenderer.h"

struct SDL_Renderer;
struct SDL_Surface;

namespace platform::sdl {

// Draws a frame's draw list onto an SDL renderer, inside the frame of the output and black
// around it. Picture textures are cached per decoded image and dropped once the image is gone.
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

    std::size_t CachedImageCount() const { return images_.size(); }
    const SdlTextRenderer& Text() const { return text_; }

private:
    struct ImageTexture {
        std::weak_ptr<const engine::Image> image;
        SdlPtr<SDL_Texture> texture;
        bool opaque = false;  // every pixel's alpha is 255
    };

    void ClearBehind(const engine::DrawList& list, const FrameTransform& frame);
    bool CoversFrameOpaquely(const engine::DrawCommand& command, const FrameTransform& frame);
    void DrawRect(const engine::DrawCommand& command, const FrameTransform& frame);
    void DrawSprite(const engine::DrawCommand& command, const FrameTransform& frame);
    void DrawText(const engine::DrawList& list, const engine::DrawCommand& command,
                  const FrameTransform& frame);
    void SetClip(const engine::DrawCommand& command, const FrameTransform& frame);
    const ImageTexture* TextureOf(const engine::Sprite& sprite);
    void DropStaleImages();

    SDL_Renderer* renderer_;
    SDL_Surface* target_ = nullptr;
    SdlTextRenderer text_;
    std::unordered_map<const engine::Image*, ImageTexture> images_;
    int framesSincePurge_ = 0;
};

}  // namespace platform::sdl
