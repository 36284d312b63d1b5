#pragma once

#include <cstddef>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/Sprite.h"
#include "platform/sdl/SdlHandles.h"

struct SDL_Renderer;
struct SDL_Surface;

namespace platform::sdl {

// The pictures a frame draws, in the forms the software renderer blits from.
//
// A picture is blitted from its decoded pixels in place: a surface over the image's own bytes,
// so no second copy of them is made. A picture drawn at another size than its own keeps a copy
// scaled to that size, made once with the same linear filter SDL's software renderer scales
// with every frame (it scales to a temporary surface and blits that): blitting the copy puts
// the same pixels on the screen without scaling them again. Each frame keeps only the sizes it
// drew, so a picture that grows or shrinks (a button pressed, a dialog popping up) leaves no
// copies behind, and a picture whose image is gone leaves nothing at all.
class SdlPictureCache {
public:
    struct Picture {
        std::weak_ptr<const engine::Image> image;
        SdlPtr<SDL_Surface> surface;  // over the image's pixels; valid while `image` lives
        bool opaque = false;          // every pixel's alpha is 255

    private:
        friend class SdlPictureCache;
        struct Copy {
            int width = 0;
            int height = 0;
            SdlPtr<SDL_Surface> surface;
            bool used = true;
        };
        std::vector<Copy> scaled_;
        SdlPtr<SDL_Texture> texture_;
        bool textureUsed_ = false;
    };

    // The picture of an image, or none for an image without pixels.
    Picture* Find(const std::shared_ptr<const engine::Image>& image);
    // The picture scaled to width x height pixels; none when SDL cannot make it.
    SDL_Surface* Scaled(Picture& picture, int width, int height);
    // The picture as a texture of its own size, for the draws the renderer must scale itself.
    SDL_Texture* Texture(Picture& picture, SDL_Renderer* renderer);
    // Forgets what the frame that ends did not draw.
    void EndFrame();

    std::size_t PictureCount() const { return pictures_.size(); }
    std::size_t ScaledCount() const;

private:
    std::unordered_map<const engine::Image*, Picture> pictures_;
};

}  // namespace platform::sdl
