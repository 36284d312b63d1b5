#pragma once

#include <SDL_rect.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/Sprite.h"
#include "platform/sdl/SdlHandles.h"

struct SDL_Renderer;
struct SDL_Surface;

namespace platform::sdl {

// The pictures a frame draws, in the forms the software renderer blits from, by sprite.
//
// A picture is blitted from its decoded pixels in place: a surface over the image's own bytes,
// so no second copy of them is made. A picture drawn at another size than its own keeps a copy
// scaled to that size, made once with the same linear filter SDL's software renderer scales
// with every frame (it scales to a temporary surface and blits that): blitting the copy puts
// the same pixels on the screen without scaling them again. Each frame keeps only the pictures
// and the sizes it drew, so a picture that grows or shrinks (a button pressed, a dialog popping
// up) leaves no copies behind, and one no longer shown leaves nothing at all.
//
// Once the screen stands still, a picture drawn only through its copies lets go of its own
// pixels where the sprite can decode them again (LetGoOfOriginals): the 512-pixel icon shown at
// sixty keeps sixty. They decode again when a frame needs another size.
class SdlPictureCache {
public:
    struct Picture {
        std::weak_ptr<const engine::Image> image;  // the pixels the copies were made from
        int width = 0;                             // the image's
        int height = 0;
        bool opaque = false;  // every pixel's alpha is 255
        // The widest band of whole rows whose every pixel is opaque (a picture with rounded
        // corners is opaque between them), in its own pixels; empty when there is none.
        SDL_Rect opaqueRows{};

    private:
        friend class SdlPictureCache;
        struct Copy {
            int width = 0;
            int height = 0;
            SdlPtr<SDL_Surface> surface;
            SDL_Rect opaqueRows{};  // as the picture's, in the copy's pixels
            bool used = true;
        };
        SdlPtr<SDL_Surface> surface_;  // over the image's pixels; none once they are let go
        std::vector<Copy> scaled_;
        SdlPtr<SDL_Texture> texture_;
        int artScale_ = 0;  // the art set the pixels came from
        bool used_ = true;  // drawn in the frame being drawn
        bool textureUsed_ = false;
        bool originalUsed_ = false;      // blitted from its own pixels in this frame
        bool originalUsedLast_ = false;  // and in the frame before
    };

    // The picture of a sprite, or none for a sprite without pixels. Decodes only what the cache
    // does not know yet.
    Picture* Find(const engine::Sprite& sprite);
    // Its own pixels as a surface to blit, decoded again if they were let go; none when they
    // cannot be.
    SDL_Surface* Original(Picture& picture, const engine::Sprite& sprite);
    // The opaque rows of the copy at width x height, when it is made; none otherwise.
    const SDL_Rect* OpaqueRowsOfCopy(const Picture& picture, int width, int height) const;
    // The picture scaled to width x height pixels; none when SDL cannot make it.
    SDL_Surface* Scaled(Picture& picture, const engine::Sprite& sprite, int width, int height);
    // The picture as a texture of its own size, for the draws the renderer must scale itself.
    SDL_Texture* Texture(Picture& picture, const engine::Sprite& sprite, SDL_Renderer* renderer);
    // Forgets what the frame that ends did not draw.
    void EndFrame();
    // Forgets the pictures of the sprites not named (a frame to come draws only those).
    void ForgetAllBut(std::vector<std::uint64_t> spriteIds);
    // The screen of `sprites` stands still: the pictures among them that the last frame drew
    // only through copies, and that are at least `minBytes` of pixels, let go of those pixels.
    // Returns how many did.
    std::size_t LetGoOfOriginals(const std::vector<const engine::Sprite*>& sprites,
                                 std::size_t minBytes);

    std::size_t PictureCount() const { return pictures_.size(); }
    std::size_t ScaledCount() const;

private:
    // The surface over the picture's own pixels, decoded again if they were let go.
    static SDL_Surface* Pixels(Picture& picture, const engine::Sprite& sprite);

    std::unordered_map<std::uint64_t, Picture> pictures_;  // by sprite id
};

}  // namespace platform::sdl
