#include "platform/sdl/SdlSceneRenderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"

namespace platform::sdl {
namespace {
constexpr int PurgeEveryFrames = 120;
// A button that does not take clicks dims its image.
constexpr engine::Color DisabledTint{0.6f, 0.6f, 0.6f, 0.6f};

Uint8 ToByte(float channel) {
    return static_cast<Uint8>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f));
}

engine::Color Multiply(engine::Color a, engine::Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// A world rectangle (lower-left corner, y up) as output pixels (upper-left corner, y down).
SDL_FRect ToPixels(const FrameTransform& frame, const engine::Rect& rect) {
    const engine::Vec2 topLeft = frame.ToPixels({rect.x, rect.y + rect.height});
    return {topLeft.x, topLeft.y, rect.width * frame.PixelsPerUnit(),
            rect.height * frame.PixelsPerUnit()};
}

bool Visible(const engine::GameObject& object) {
    const engine::Vec3 scale = object.WorldScale();
    return scale.x > 0.0f && scale.y > 0.0f;
}

// An opaque rectangle written straight into the renderer's surface, clipped to the frame.
// False when the surface is not 32-bit (then the renderer fills it).
bool FillOpaque(SDL_Surface* target, const FrameTransform& frame, const SDL_FRect& rect,
                engine::Color color) {
    if (!target || target->format->BytesPerPixel != 4) {
        return false;
    }
    const int left = std::max({frame.X(), 0, static_cast<int>(std::lround(rect.x))});
    const int top = std::max({frame.Y(), 0, static_cast<int>(std::lround(rect.y))});
    const int right = std::min(
        {frame.X() + frame.Width(), target->w, static_cast<int>(std::lround(rect.x + rect.w))});
    const int bottom = std::min(
        {frame.Y() + frame.Height(), target->h, static_cast<int>(std::lround(rect.y + rect.h))});
    if (left >= right || top >= bottom) {
        return true;
    }
    const Uint32 pixel =
        SDL_MapRGBA(target->format, ToByte(color.r), ToByte(color.g), ToByte(color.b), 255);
    const bool locked = SDL_MUSTLOCK(target) && SDL_LockSurface(target) == 0;
    auto* pixels = static_cast<Uint8*>(target->pixels);
    for (int y = top; y < bottom; ++y) {
        auto* row =
            reinterpret_cast<Uint32*>(pixels + static_cast<std::ptrdiff_t>(y) * target->pitch);
        std::fill(row + left, row + right, pixel);
    }
    if (locked) {
        SDL_UnlockSurface(target);
    }
    return true;
}

void Blit(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_FRect& target,
          engine::Color color) {
    SDL_SetTextureColorMod(texture, ToByte(color.r), ToByte(color.g), ToByte(color.b));
    SDL_SetTextureAlphaMod(texture, ToByte(color.a));
    SDL_RenderCopyF(renderer, texture, nullptr, &target);
}
}  // namespace

SdlSceneRenderer::SdlSceneRenderer(SDL_Renderer* renderer) : renderer_(renderer), text_(renderer) {}

SdlSceneRenderer::~SdlSceneRenderer() {
    for (auto& [key, entry] : images_) {
        SDL_DestroyTexture(entry.texture);
    }
}

void SdlSceneRenderer::Draw(const engine::Engine& engine, const FrameTransform& frame,
                            SDL_Surface* target) {
    target_ = target;
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    const SDL_Rect clip{frame.X(), frame.Y(), frame.Width(), frame.Height()};
    SDL_RenderSetClipRect(renderer_, &clip);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    engine.VisitObjects(false, [&](const engine::GameObject& object) {
        DrawObject(object, frame);
        return true;
    });
    SDL_RenderSetClipRect(renderer_, nullptr);
    target_ = nullptr;
    if (++framesSincePurge_ >= PurgeEveryFrames) {
        DropStaleImages();
    }
}

void SdlSceneRenderer::DrawObject(const engine::GameObject& object, const FrameTransform& frame) {
    if (object.Components().empty() || !Visible(object)) {
        return;
    }
    for (const auto& component : object.Components()) {
        if (!component->IsComponentEnabled()) {
            continue;
        }
        if (const auto* image = dynamic_cast<const engine::ImageView*>(component.get())) {
            DrawImage(object, *image, frame);
        } else if (const auto* text = dynamic_cast<const engine::TextView*>(component.get())) {
            DrawText(object, *text, frame);
        } else if (const auto* sprite = dynamic_cast<const engine::SpriteView*>(component.get())) {
            DrawSprite(object, *sprite, frame);
        }
    }
}

void SdlSceneRenderer::DrawImage(const engine::GameObject& object, const engine::ImageView& view,
                                 const FrameTransform& frame) {
    engine::Color color = view.GetColor();
    if (const auto* button = object.GetComponent<engine::Button>();
        button && !button->Interactable()) {
        color = Multiply(color, DisabledTint);
    }
    engine::Rect rect = object.WorldRect();
    if (color.a <= 0.0f || rect.width <= 0.0f || rect.height <= 0.0f) {
        return;
    }
    const engine::SpritePtr& sprite = view.GetSprite();
    if (!sprite) {
        const SDL_FRect target = ToPixels(frame, rect);
        const Uint8 alpha = ToByte(color.a);
        if (alpha == 255 && target_) {
            // What was queued before must land first.
            SDL_RenderFlush(renderer_);
            if (FillOpaque(target_, frame, target, color)) {
                return;
            }
        }
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(renderer_, ToByte(color.r), ToByte(color.g), ToByte(color.b), alpha);
        SDL_RenderFillRectF(renderer_, &target);
        return;
    }
    if (view.PreserveAspect() && sprite->Width() > 0 && sprite->Height() > 0) {
        const float aspect =
            static_cast<float>(sprite->Width()) / static_cast<float>(sprite->Height());
        const float fitWidth = std::min(rect.width, rect.height * aspect);
        const float fitHeight = fitWidth / aspect;
        rect = {rect.x + (rect.width - fitWidth) / 2, rect.y + (rect.height - fitHeight) / 2,
                fitWidth, fitHeight};
    }
    if (SDL_Texture* texture = TextureOf(*sprite)) {
        Blit(renderer_, texture, ToPixels(frame, rect), color);
    }
}

void SdlSceneRenderer::DrawSprite(const engine::GameObject& object, const engine::SpriteView& view,
                                  const FrameTransform& frame) {
    const engine::SpritePtr& sprite = view.GetSprite();
    if (!sprite || view.GetColor().a <= 0.0f) {
        return;
    }
    const engine::Vec3 position = object.Position();
    const engine::Vec3 scale = object.WorldScale();
    const float width = sprite->WidthUnits() * scale.x;
    const float height = sprite->HeightUnits() * scale.y;
    const engine::Rect rect{position.x - width / 2, position.y - height / 2, width, height};
    if (SDL_Texture* texture = TextureOf(*sprite)) {
        Blit(renderer_, texture, ToPixels(frame, rect), view.GetColor());
    }
}

void SdlSceneRenderer::DrawText(const engine::GameObject& object, const engine::TextView& view,
                                const FrameTransform& frame) {
    const engine::Color color = view.GetColor();
    if (view.Text().empty() || color.a <= 0.0f) {
        return;
    }
    const engine::Rect rect = object.WorldRect();
    const engine::Vec3 scale = object.WorldScale();
    const int lineHeight =
        static_cast<int>(std::lround(view.FontSize() * scale.y * frame.PixelsPerUnit()));
    const int wrapWidth = static_cast<int>(std::floor(rect.width * frame.PixelsPerUnit()));
    const auto* texture =
        text_.Get(view.Text(), lineHeight, view.Bold(), wrapWidth, view.Alignment());
    if (!texture) {
        return;
    }
    const SDL_FRect box = ToPixels(frame, rect);
    const auto w = static_cast<float>(texture->width);
    const auto h = static_cast<float>(texture->height);
    float x = box.x + (box.w - w) / 2;
    if (view.Alignment() == engine::TextAlignment::Left) {
        x = box.x;
    } else if (view.Alignment() == engine::TextAlignment::Right) {
        x = box.x + box.w - w;
    }
    // Whole pixels keep glyphs crisp.
    const SDL_FRect target{std::round(x), std::round(box.y + (box.h - h) / 2), w, h};
    Blit(renderer_, texture->texture, target, color);
}

SDL_Texture* SdlSceneRenderer::TextureOf(const engine::Sprite& sprite) {
    const auto& image = sprite.GetImage();
    if (!image || image->width <= 0 || image->height <= 0 ||
        image->rgba.size() <
            static_cast<std::size_t>(image->width) * static_cast<std::size_t>(image->height) * 4) {
        return nullptr;
    }
    if (const auto it = images_.find(image.get()); it != images_.end()) {
        if (!it->second.image.expired()) {
            return it->second.texture;
        }
        // A new image at the address of a freed one.
        SDL_DestroyTexture(it->second.texture);
        images_.erase(it);
    }
    SDL_Texture* texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32,
                                             SDL_TEXTUREACCESS_STATIC, image->width, image->height);
    if (!texture) {
        return nullptr;
    }
    SDL_UpdateTexture(texture, nullptr, image->rgba.data(), image->width * 4);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    images_.emplace(image.get(), ImageTexture{image, texture});
    return texture;
}

void SdlSceneRenderer::DropStaleImages() {
    framesSincePurge_ = 0;
    for (auto it = images_.begin(); it != images_.end();) {
        if (it->second.image.expired()) {
            SDL_DestroyTexture(it->second.texture);
            it = images_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace platform::sdl
