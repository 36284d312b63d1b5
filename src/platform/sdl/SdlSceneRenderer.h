#pragma once

#include <memory>
#include <unordered_map>

#include "engine/Engine.h"
#include "engine/Sprite.h"
#include "engine/Ui.h"
#include "platform/sdl/FrameTransform.h"
#include "platform/sdl/SdlTextRenderer.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;

namespace platform::sdl {

// Draws the loaded scenes onto an SDL renderer: objects in hierarchy order (later on top),
// each object's sprite, image and text views in component order. Picture textures are cached
// per decoded image and dropped once the image is gone.
class SdlSceneRenderer {
public:
    explicit SdlSceneRenderer(SDL_Renderer* renderer);
    ~SdlSceneRenderer();
    SdlSceneRenderer(const SdlSceneRenderer&) = delete;
    SdlSceneRenderer& operator=(const SdlSceneRenderer&) = delete;

    // Clears the whole output to black and draws the scenes inside the frame. `target`, when
    // given, is the surface the software renderer draws on: opaque fills then go straight to
    // its pixels, many times faster than SDL's fill of small rectangles.
    void Draw(const engine::Engine& engine, const FrameTransform& frame,
              SDL_Surface* target = nullptr);

    std::size_t CachedImageCount() const { return images_.size(); }
    const SdlTextRenderer& Text() const { return text_; }

private:
    struct ImageTexture {
        std::weak_ptr<const engine::Image> image;
        SDL_Texture* texture = nullptr;
    };

    void DrawObject(const engine::GameObject& object, const FrameTransform& frame);
    void DrawImage(const engine::GameObject& object, const engine::ImageView& view,
                   const FrameTransform& frame);
    void DrawSprite(const engine::GameObject& object, const engine::SpriteView& view,
                    const FrameTransform& frame);
    void DrawText(const engine::GameObject& object, const engine::TextView& view,
                  const FrameTransform& frame);
    SDL_Texture* TextureOf(const engine::Sprite& sprite);
    void DropStaleImages();

    SDL_Renderer* renderer_;
    SDL_Surface* target_ = nullptr;
    SdlTextRenderer text_;
    std::unordered_map<const engine::Image*, ImageTexture> images_;
    int framesSincePurge_ = 0;
};

}  // namespace platform::sdl
