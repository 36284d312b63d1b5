#include "platform/sdl/SdlSceneRenderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace platform::sdl {
namespace {
constexpr int PurgeEveryFrames = 120;

Uint8 ToByte(float channel) {
    return static_cast<Uint8>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f));
}

// A world rectangle (lower-left corner, y up) as output pixels (upper-left corner, y down).
SDL_FRect ToPixels(const FrameTransform& frame, const engine::Rect& rect) {
    const engine::Vec2 topLeft = frame.ToPixels({rect.x, rect.y + rect.height});
    return {topLeft.x, topLeft.y, rect.width * frame.PixelsPerUnit(),
            rect.height * frame.PixelsPerUnit()};
}

SDL_Rect FrameRect(const FrameTransform& frame) {
    return {frame.X(), frame.Y(), frame.Width(), frame.Height()};
}

bool Direct(const SDL_Surface* target) {
    return target && target->format->BytesPerPixel == 4;
}

// Writes one colour straight into a 32-bit surface over [left, right) x [top, bottom): the
// first row pixel by pixel, the others copied from it (memcpy's wide stores).
void Fill(SDL_Surface* target, int left, int top, int right, int bottom, Uint32 pixel) {
    left = std::max(left, 0);
    top = std::max(top, 0);
    right = std::min(right, target->w);
    bottom = std::min(bottom, target->h);
    if (left >= right || top >= bottom) {
        return;
    }
    const bool locked = SDL_MUSTLOCK(target) && SDL_LockSurface(target) == 0;
    auto* pixels = static_cast<Uint8*>(target->pixels);
    const auto rowAt = [&](int y) {
        return reinterpret_cast<Uint32*>(pixels + static_cast<std::ptrdiff_t>(y) * target->pitch) +
               left;
    };
    Uint32* first = rowAt(top);
    std::fill(first, first + (right - left), pixel);
    const auto bytes = static_cast<std::size_t>(right - left) * sizeof(Uint32);
    for (int y = top + 1; y < bottom; ++y) {
        std::memcpy(rowAt(y), first, bytes);
    }
    if (locked) {
        SDL_UnlockSurface(target);
    }
}

// The pixels an opaque fill of `rect` writes, clipped to the frame: a pixel is written when its
// centre lies inside, as SDL's own fill rounds.
SDL_Rect FillArea(const FrameTransform& frame, const SDL_FRect& rect) {
    const int left = std::max(frame.X(), static_cast<int>(std::lround(rect.x)));
    const int top = std::max(frame.Y(), static_cast<int>(std::lround(rect.y)));
    const int right =
        std::min(frame.X() + frame.Width(), static_cast<int>(std::lround(rect.x + rect.w)));
    const int bottom =
        std::min(frame.Y() + frame.Height(), static_cast<int>(std::lround(rect.y + rect.h)));
    return {left, top, right - left, bottom - top};
}

void Blit(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_FRect& target,
          engine::Color color) {
    SDL_SetTextureColorMod(texture, ToByte(color.r), ToByte(color.g), ToByte(color.b));
    SDL_SetTextureAlphaMod(texture, ToByte(color.a));
    SDL_RenderCopyF(renderer, texture, nullptr, &target);
}

bool FullyOpaque(const engine::Image& image) {
    for (std::size_t i = 3; i < image.rgba.size(); i += 4) {
        if (image.rgba[i] != 255) {
            return false;
        }
    }
    return true;
}
}  // namespace

SdlSceneRenderer::SdlSceneRenderer(SDL_Renderer* renderer) : renderer_(renderer), text_(renderer) {}

void SdlSceneRenderer::Draw(const engine::DrawList& list, const FrameTransform& frame,
                            SDL_Surface* target) {
    target_ = Direct(target) ? target : nullptr;
    ClearBehind(list, frame);
    const SDL_Rect clip = FrameRect(frame);
    SDL_RenderSetClipRect(renderer_, &clip);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    for (const engine::DrawCommand& command : list.Commands()) {
        switch (command.kind) {
            case engine::DrawCommand::Kind::Clip:
                SetClip(command, frame);
                break;
            case engine::DrawCommand::Kind::Rect:
                DrawRect(command, frame);
                break;
            case engine::DrawCommand::Kind::Sprite:
                DrawSprite(command, frame);
                break;
            case engine::DrawCommand::Kind::Text:
                DrawText(list, command, frame);
                break;
        }
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
    target_ = nullptr;
    if (++framesSincePurge_ >= PurgeEveryFrames) {
        DropStaleImages();
    }
}

void SdlSceneRenderer::ClearBehind(const engine::DrawList& list, const FrameTransform& frame) {
    // The first command that draws, behind clips that leave the whole frame open.
    const engine::DrawCommand* first = nullptr;
    for (const engine::DrawCommand& command : list.Commands()) {
        if (command.kind != engine::DrawCommand::Kind::Clip) {
            first = &command;
            break;
        }
        const SDL_FRect open = ToPixels(frame, command.rect);
        if (open.x > static_cast<float>(frame.X()) || open.y > static_cast<float>(frame.Y()) ||
            open.x + open.w < static_cast<float>(frame.X() + frame.Width()) ||
            open.y + open.h < static_cast<float>(frame.Y() + frame.Height())) {
            break;
        }
    }
    const bool covered = first && CoversFrameOpaquely(*first, frame);
    if (!target_) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        return;
    }
    // Whatever was queued must land before the pixels are written directly.
    SDL_RenderFlush(renderer_);
    const Uint32 black = SDL_MapRGBA(target_->format, 0, 0, 0, 255);
    if (!covered) {
        Fill(target_, 0, 0, target_->w, target_->h, black);
        return;
    }
    // Only the bars around the frame.
    const int frameRight = frame.X() + frame.Width();
    const int frameBottom = frame.Y() + frame.Height();
    Fill(target_, 0, 0, target_->w, frame.Y(), black);
    Fill(target_, 0, frameBottom, target_->w, target_->h, black);
    Fill(target_, 0, frame.Y(), frame.X(), frameBottom, black);
    Fill(target_, frameRight, frame.Y(), target_->w, frameBottom, black);
}

bool SdlSceneRenderer::CoversFrameOpaquely(const engine::DrawCommand& command,
                                           const FrameTransform& frame) {
    if (command.kind == engine::DrawCommand::Kind::Rect) {
        if (ToByte(command.color.a) != 255 || !target_) {
            return false;
        }
        const SDL_Rect area = FillArea(frame, ToPixels(frame, command.rect));
        return area.x == frame.X() && area.y == frame.Y() && area.w == frame.Width() &&
               area.h == frame.Height();
    }
    if (command.kind != engine::DrawCommand::Kind::Sprite || ToByte(command.color.a) != 255) {
        return false;
    }
    const ImageTexture* texture = command.sprite ? TextureOf(*command.sprite) : nullptr;
    if (!texture || !texture->opaque) {
        return false;
    }
    const SDL_FRect box = ToPixels(frame, command.rect);
    return box.x <= static_cast<float>(frame.X()) && box.y <= static_cast<float>(frame.Y()) &&
           box.x + box.w >= static_cast<float>(frame.X() + frame.Width()) &&
           box.y + box.h >= static_cast<float>(frame.Y() + frame.Height());
}

void SdlSceneRenderer::SetClip(const engine::DrawCommand& command, const FrameTransform& frame) {
    const SDL_FRect open = ToPixels(frame, command.rect);
    const SDL_Rect frameRect = FrameRect(frame);
    const int left = std::max(frameRect.x, static_cast<int>(std::floor(open.x)));
    const int top = std::max(frameRect.y, static_cast<int>(std::floor(open.y)));
    const int right =
        std::min(frameRect.x + frameRect.w, static_cast<int>(std::ceil(open.x + open.w)));
    const int bottom =
        std::min(frameRect.y + frameRect.h, static_cast<int>(std::ceil(open.y + open.h)));
    const SDL_Rect clip{left, top, std::max(0, right - left), std::max(0, bottom - top)};
    SDL_RenderSetClipRect(renderer_, &clip);
}

void SdlSceneRenderer::DrawRect(const engine::DrawCommand& command, const FrameTransform& frame) {
    const SDL_FRect target = ToPixels(frame, command.rect);
    const engine::Color color = command.color;
    const Uint8 alpha = ToByte(color.a);
    if (alpha == 255 && target_) {
        // What was queued before must land first.
        SDL_RenderFlush(renderer_);
        SDL_Rect clip;
        SDL_RenderGetClipRect(renderer_, &clip);
        const SDL_Rect area = FillArea(frame, target);
        SDL_Rect inside;
        if (SDL_IntersectRect(&area, &clip, &inside) == SDL_TRUE) {
            Fill(target_, inside.x, inside.y, inside.x + inside.w, inside.y + inside.h,
                 SDL_MapRGBA(target_->format, ToByte(color.r), ToByte(color.g), ToByte(color.b),
                             255));
        }
        return;
    }
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, ToByte(color.r), ToByte(color.g), ToByte(color.b), alpha);
    SDL_RenderFillRectF(renderer_, &target);
}

void SdlSceneRenderer::DrawSprite(const engine::DrawCommand& command, const FrameTransform& frame) {
    const ImageTexture* texture = command.sprite ? TextureOf(*command.sprite) : nullptr;
    if (!texture) {
        return;
    }
    // An opaque picture drawn opaque blends to exactly its own colours: copying is the same
    // picture, without the work of blending every pixel.
    SDL_SetTextureBlendMode(texture->texture.get(),
                            texture->opaque && ToByte(command.color.a) == 255
                                ? SDL_BLENDMODE_NONE
                                : SDL_BLENDMODE_BLEND);
    Blit(renderer_, texture->texture.get(), ToPixels(frame, command.rect), command.color);
}

void SdlSceneRenderer::DrawText(const engine::DrawList& list, const engine::DrawCommand& command,
                                const FrameTransform& frame) {
    const int lineHeight =
        static_cast<int>(std::lround(command.lineHeight * frame.PixelsPerUnit()));
    const int wrapWidth = static_cast<int>(std::floor(command.rect.width * frame.PixelsPerUnit()));
    const auto* texture =
        text_.Get(list.TextOf(command), lineHeight, command.bold, wrapWidth, command.alignment);
    if (!texture) {
        return;
    }
    const SDL_FRect box = ToPixels(frame, command.rect);
    const auto w = static_cast<float>(texture->width);
    const auto h = static_cast<float>(texture->height);
    float x = box.x + (box.w - w) / 2;
    if (command.alignment == engine::TextAlignment::Left) {
        x = box.x;
    } else if (command.alignment == engine::TextAlignment::Right) {
        x = box.x + box.w - w;
    }
    // Whole pixels keep glyphs crisp.
    const SDL_FRect target{std::round(x), std::round(box.y + (box.h - h) / 2), w, h};
    Blit(renderer_, texture->texture.get(), target, command.color);
}

const SdlSceneRenderer::ImageTexture* SdlSceneRenderer::TextureOf(const engine::Sprite& sprite) {
    const auto& image = sprite.GetImage();
    if (!image || image->width <= 0 || image->height <= 0 ||
        image->rgba.size() <
            static_cast<std::size_t>(image->width) * static_cast<std::size_t>(image->height) * 4) {
        return nullptr;
    }
    if (const auto it = images_.find(image.get()); it != images_.end()) {
        if (!it->second.image.expired()) {
            return &it->second;
        }
        // A new image at the address of a freed one.
        images_.erase(it);
    }
    SdlPtr<SDL_Texture> texture(SDL_CreateTexture(
        renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, image->width, image->height));
    if (!texture) {
        return nullptr;
    }
    SDL_UpdateTexture(texture.get(), nullptr, image->rgba.data(), image->width * 4);
    SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture.get(), SDL_ScaleModeLinear);
    const auto [it, added] =
        images_.emplace(image.get(), ImageTexture{image, std::move(texture), FullyOpaque(*image)});
    return &it->second;
}

void SdlSceneRenderer::DropStaleImages() {
    framesSincePurge_ = 0;
    std::erase_if(images_, [](const auto& entry) { return entry.second.image.expired(); });
}

}  // namespace platform::sdl
