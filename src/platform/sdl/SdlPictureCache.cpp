#include "platform/sdl/SdlPictureCache.h"

#include <SDL.h>

#include <algorithm>

namespace platform::sdl {
namespace {
bool FullyOpaque(const engine::Image& image) {
    for (std::size_t i = 3; i < image.rgba.size(); i += 4) {
        if (image.rgba[i] != 255) {
            return false;
        }
    }
    return true;
}

bool HasPixels(const engine::Image& image) {
    return image.width > 0 && image.height > 0 &&
           image.rgba.size() >=
               static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4;
}
}  // namespace

SdlPictureCache::Picture* SdlPictureCache::Find(const std::shared_ptr<const engine::Image>& image) {
    if (!image || !HasPixels(*image)) {
        return nullptr;
    }
    if (const auto it = pictures_.find(image.get()); it != pictures_.end()) {
        if (!it->second.image.expired()) {
            return &it->second;
        }
        // A new image at the address of a freed one.
        pictures_.erase(it);
    }
    // SDL only reads a blit's source: the pixels stay the image's, untouched.
    SdlPtr<SDL_Surface> surface(SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<std::uint8_t*>(image->rgba.data()), image->width, image->height, 32,
        image->width * 4, SDL_PIXELFORMAT_RGBA32));
    if (!surface) {
        return nullptr;
    }
    Picture& picture = pictures_[image.get()];
    picture.image = image;
    picture.surface = std::move(surface);
    picture.opaque = FullyOpaque(*image);
    return &picture;
}

SDL_Surface* SdlPictureCache::Scaled(Picture& picture, int width, int height) {
    for (auto& copy : picture.scaled_) {
        if (copy.width == width && copy.height == height) {
            copy.used = true;
            return copy.surface.get();
        }
    }
    SdlPtr<SDL_Surface> scaled(
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32));
    if (!scaled ||
        SDL_SoftStretchLinear(picture.surface.get(), nullptr, scaled.get(), nullptr) != 0) {
        return nullptr;
    }
    picture.scaled_.push_back({width, height, std::move(scaled), true});
    return picture.scaled_.back().surface.get();
}

SDL_Texture* SdlPictureCache::Texture(Picture& picture, SDL_Renderer* renderer) {
    picture.textureUsed_ = true;
    if (picture.texture_) {
        return picture.texture_.get();
    }
    const SDL_Surface* pixels = picture.surface.get();
    SdlPtr<SDL_Texture> texture(SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32,
                                                  SDL_TEXTUREACCESS_STATIC, pixels->w, pixels->h));
    if (!texture) {
        return nullptr;
    }
    SDL_UpdateTexture(texture.get(), nullptr, pixels->pixels, pixels->pitch);
    SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture.get(), SDL_ScaleModeLinear);
    picture.texture_ = std::move(texture);
    return picture.texture_.get();
}

void SdlPictureCache::EndFrame() {
    for (auto it = pictures_.begin(); it != pictures_.end();) {
        Picture& picture = it->second;
        if (picture.image.expired()) {
            it = pictures_.erase(it);
            continue;
        }
        std::erase_if(picture.scaled_, [](const Picture::Copy& copy) { return !copy.used; });
        for (auto& copy : picture.scaled_) {
            copy.used = false;
        }
        if (!picture.textureUsed_) {
            picture.texture_.reset();
        }
        picture.textureUsed_ = false;
        ++it;
    }
}

std::size_t SdlPictureCache::ScaledCount() const {
    std::size_t count = 0;
    for (const auto& [image, picture] : pictures_) {
        count += picture.scaled_.size();
    }
    return count;
}

}  // namespace platform::sdl
