/*
 * Keeps, for each sprite id, a surface over the decoded pixels, copies scaled to the sizes drawn,
 * and a texture when one is asked for. A draw starts with Find, whose picture is then passed to
 * the calls that give a surface or texture; these mark what they hand out as used. EndFrame drops
 * whatever went unmarked and clears the marks, so it must run once after each frame's draws.
 * Surfaces borrow the image's memory while the cache holds only a weak pointer to it, so much of
 * the code checks that the image is still the same and alive.
 */
#include "platform/sdl/SdlPictureCache.h"

#include <SDL.h>

#include <algorithm>
#include <utility>

namespace platform::sdl {
namespace {
// Starts at byte 3, the alpha of the first RGBA pixel, and steps a pixel at a time. An empty image
// would count as opaque; Find rules that out beforehand.
bool FullyOpaque(const engine::Image& image) {
    for (std::size_t i = 3; i < image.rgba.size(); i += 4) {
        if (image.rgba[i] != 255) {
            return false;
        }
    }
    return true;
}

// The longest run of rows of a 32-bit surface whose every pixel's alpha (the top byte) is 255.
SDL_Rect OpaqueRows(const SDL_Surface* surface) {
    SDL_Rect best{};
    int start = -1;
    // Runs one step past the last row, which counts as not opaque and so closes a run that reaches
    // the bottom. With 10 rows of which 2 to 9 are opaque, the run starts at 2 and closes at y =
    // 10 with height 8.
    for (int y = 0; y <= surface->h; ++y) {
        bool opaque = y < surface->h;
        if (opaque) {
            const auto* row =
                reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface->pixels) +
                                                static_cast<std::ptrdiff_t>(y) * surface->pitch);
            for (int x = 0; x < surface->w && opaque; ++x) {
                opaque = (row[x] >> 24) == 0xFF;
            }
        }
        if (opaque && start < 0) {
            start = y;
        } else if (!opaque && start >= 0) {
            // Strictly greater, so the upper of two equally long runs wins.
            if (y - start > best.h) {
                best = {0, start, surface->w, y - start};
            }
            start = -1;
        }
    }
    return best;
}

// The surface made over these bytes trusts width and height, so a shorter buffer would be read
// past its end.
bool HasPixels(const engine::Image& image) {
    return image.width > 0 && image.height > 0 &&
           image.rgba.size() >=
               static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4;
}

// A surface over the image's pixels: SDL only reads a blit's source, so they stay the image's.
SdlPtr<SDL_Surface> SurfaceOver(const engine::Image& image) {
    return SdlPtr<SDL_Surface>(SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<std::uint8_t*>(image.rgba.data()), image.width, image.height, 32,
        image.width * 4, SDL_PIXELFORMAT_RGBA32));
}
}  // namespace

SdlPictureCache::Picture* SdlPictureCache::Find(const engine::Sprite& sprite) {
    const int artScale = engine::Sprites::ArtScale();
    if (const auto it = pictures_.find(sprite.Id()); it != pictures_.end()) {
        Picture& picture = it->second;
        // The same pixels: let go by this cache, or still the image it knows.
        const bool same = picture.artScale_ == artScale &&
                          (sprite.HasPixels() ? !picture.image.expired() &&
                                                    sprite.GetImage() == picture.image.lock()
                                              : !picture.surface_);
        // HasPixels is asked before GetImage, so a picture whose pixels were let go is recognised
        // without decoding them again. It matches only if its own surface is gone too, leaving its
        // copies to be drawn.
        if (same) {
            picture.used_ = true;
            return &picture;
        }
        // The copies and the texture go with it, as they show the old pixels or the old art scale.
        pictures_.erase(it);
    }
    const std::shared_ptr<const engine::Image>& image = sprite.GetImage();
    if (!image || !HasPixels(*image)) {
        return nullptr;
    }
    SdlPtr<SDL_Surface> surface = SurfaceOver(*image);
    if (!surface) {
        return nullptr;
    }
    // Added only once the surface exists, so a failure leaves no half-filled entry. References
    // into an unordered_map survive later insertions, so the returned pointer holds until this
    // entry is erased.
    Picture& picture = pictures_[sprite.Id()];
    picture.image = image;
    picture.width = image->width;
    picture.height = image->height;
    picture.opaque = FullyOpaque(*image);
    picture.opaqueRows =
        picture.opaque ? SDL_Rect{0, 0, image->width, image->height} : OpaqueRows(surface.get());
    picture.surface_ = std::move(surface);
    picture.artScale_ = artScale;
    return &picture;
}

SDL_Surface* SdlPictureCache::Original(Picture& picture, const engine::Sprite& sprite) {
    // Only a blit at the picture's own size sets this. Scaled and Texture call Pixels directly, so
    // making a copy does not count as needing the original on screen.
    picture.originalUsed_ = true;
    return Pixels(picture, sprite);
}

SDL_Surface* SdlPictureCache::Pixels(Picture& picture, const engine::Sprite& sprite) {
    if (!picture.surface_) {
        const std::shared_ptr<const engine::Image>& image = sprite.GetImage();
        // The stored size and opaque rows describe the earlier decode, so an image of another size
        // cannot stand in for it.
        if (!image || !HasPixels(*image) || image->width != picture.width ||
            image->height != picture.height) {
            return nullptr;
        }
        // Find compares against this pointer, so without it the picture would be thrown away at
        // the next lookup.
        picture.image = image;
        picture.surface_ = SurfaceOver(*image);
    }
    return picture.surface_.get();
}

SDL_Surface* SdlPictureCache::Scaled(Picture& picture, const engine::Sprite& sprite, int width,
                                     int height) {
    for (auto& copy : picture.scaled_) {
        if (copy.width == width && copy.height == height) {
            // Keeps the copy through the coming EndFrame.
            copy.used = true;
            return copy.surface.get();
        }
    }
    SDL_Surface* original = Pixels(picture, sprite);
    SdlPtr<SDL_Surface> scaled(
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32));
    if (!original || !scaled ||
        SDL_SoftStretchLinear(original, nullptr, scaled.get(), nullptr) != 0) {
        return nullptr;
    }
    // Filtering mixes the alpha of neighbouring rows, so the band is measured on the finished copy
    // rather than scaled from the original's. A fully opaque picture needs no scan.
    const SDL_Rect rows = picture.opaque ? SDL_Rect{0, 0, width, height} : OpaqueRows(scaled.get());
    // Growing the vector can move its entries, so a rectangle obtained earlier from
    // OpaqueRowsOfCopy must not be used after this.
    picture.scaled_.push_back({width, height, std::move(scaled), rows, true});
    return picture.scaled_.back().surface.get();
}

// Does not mark the copy as used: asking about it does not keep it for the next frame.
const SDL_Rect* SdlPictureCache::OpaqueRowsOfCopy(const Picture& picture, int width,
                                                  int height) const {
    for (const auto& copy : picture.scaled_) {
        if (copy.width == width && copy.height == height) {
            return &copy.opaqueRows;
        }
    }
    return nullptr;
}

SDL_Texture* SdlPictureCache::Texture(Picture& picture, const engine::Sprite& sprite,
                                      SDL_Renderer* renderer) {
    picture.textureUsed_ = true;
    // The renderer matters only when the texture is made, so one cache must stay with one
    // renderer.
    if (picture.texture_) {
        return picture.texture_.get();
    }
    const SDL_Surface* pixels = Pixels(picture, sprite);
    if (!pixels) {
        return nullptr;
    }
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
        // A sprite that went leaves its picture here, over pixels that went with it.
        if (!picture.used_ || (picture.surface_ && picture.image.expired())) {
            // Pictures that let go of their pixels have an expired image as well; the surface_
            // test spares them, since nothing of theirs points into freed memory.
            it = pictures_.erase(it);
            continue;
        }
        picture.used_ = false;
        // Moves this frame's mark to the last frame's and clears it for the next, which is what
        // LetGoOfOriginals reads between frames.
        picture.originalUsedLast_ = std::exchange(picture.originalUsed_, false);
        // If the frame drew a picture at 60 pixels but no longer at 64, the 64 copy goes here and
        // the 60 copy has its mark cleared below.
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

// Taken by value so it can be sorted for the binary search without disturbing the caller's list.
// An empty list forgets every picture.
void SdlPictureCache::ForgetAllBut(std::vector<std::uint64_t> spriteIds) {
    std::sort(spriteIds.begin(), spriteIds.end());
    std::erase_if(pictures_, [&](const auto& entry) {
        return !std::binary_search(spriteIds.begin(), spriteIds.end(), entry.first);
    });
}

std::size_t SdlPictureCache::LetGoOfOriginals(const std::vector<const engine::Sprite*>& sprites,
                                              std::size_t minBytes) {
    std::size_t let = 0;
    for (const engine::Sprite* sprite : sprites) {
        const auto it = pictures_.find(sprite->Id());
        if (it == pictures_.end() || !sprite->CanLetGoOfPixels() || !sprite->HasPixels()) {
            continue;
        }
        Picture& picture = it->second;
        // A 512 x 512 picture counts as 1048576 bytes.
        const auto bytes =
            static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height) * 4;
        // Pixels go only if the last frame did not blit them, no texture is kept, a copy exists to
        // draw instead, and the sprite still holds the image the copies came from.
        if (picture.surface_ && !picture.originalUsedLast_ && !picture.texture_ &&
            !picture.scaled_.empty() && bytes >= minBytes &&
            sprite->GetImage() == picture.image.lock()) {
            // The surface points into the pixels, so it goes before the sprite releases them. Its
            // absence also makes a sprite listed twice count once.
            picture.surface_.reset();
            picture.image.reset();
            sprite->LetGoOfPixels();
            ++let;
        }
    }
    return let;
}

// Counts copies only; surfaces at a picture's own size and textures are left out.
std::size_t SdlPictureCache::ScaledCount() const {
    std::size_t count = 0;
    for (const auto& [id, picture] : pictures_) {
        count += picture.scaled_.size();
    }
    return count;
}

}  // namespace platform::sdl
