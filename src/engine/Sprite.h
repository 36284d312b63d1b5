#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Decoded pixels, 8-bit RGBA, rows top to bottom.
struct Image {
    // The largest side a decoder accepts. The art is at most 540x960 and a phone's GPU takes
    // textures up to 4096 on a side; larger pictures would cost 64 MiB and more each.
    static constexpr int MaxSide = 4096;

    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
};

// A picture for image and sprite views. 100 pixels make one world unit.
class Sprite {
public:
    static constexpr float PixelsPerUnit = 100.0f;

    Sprite(std::string name, std::shared_ptr<const Image> image);

    const std::string& Name() const { return name_; }
    // Different for every sprite of the process, never reused: a frame that shows the same ids
    // shows the same pixels, whatever addresses freed sprites left for new ones.
    std::uint64_t Id() const { return id_; }
    int Width() const { return image_ ? image_->width : 0; }
    int Height() const { return image_ ? image_->height : 0; }
    float WidthUnits() const { return static_cast<float>(Width()) / PixelsPerUnit; }
    float HeightUnits() const { return static_cast<float>(Height()) / PixelsPerUnit; }
    const std::shared_ptr<const Image>& GetImage() const { return image_; }
    // Alpha (0..1) at a point given as fractions of the width and height from the lower left.
    float AlphaAt(float u, float v) const;

private:
    std::string name_;
    std::shared_ptr<const Image> image_;
    std::uint64_t id_;
};

using SpritePtr = std::shared_ptr<const Sprite>;

// Sprites from encoded image bytes (JPEG, PNG) through the platform's decoder; the decoder and
// the cache are the current context's.
class Sprites {
public:
    // None when the bytes do not decode, with the reason in `error`.
    using Decoder = std::function<std::optional<Image>(const std::vector<std::uint8_t>& bytes,
                                                       std::string& error)>;

    static void SetDecoder(Decoder decoder);
    static bool HasDecoder();
    // None when the bytes do not decode (logged with the name) or no decoder is installed.
    static SpritePtr Decode(const std::vector<std::uint8_t>& bytes, std::string name);
    // A resource picture ("ui/button"), decoded once and shared; none when missing or broken.
    // A broken one is logged once, with its file and the decoder's reason.
    static SpritePtr Load(std::string_view path);
    // The same picture for a single use (the window's icon): not kept in the cache, so its
    // pixels go when the caller lets it go.
    static SpritePtr LoadOnce(std::string_view path);
    // Starts reading and decoding every picture directly in a resource folder ("ui") on other
    // threads, so that a scene built meanwhile finds them decoded: Load of "ui/button" then
    // takes that result (waiting for it if it is not there yet) instead of decoding. For the
    // start, while the window opens. The installed decoder is called on those threads: the
    // platform's needs nothing of the main thread. A build without threads (the web) preloads
    // nothing: each picture decodes at its first Load.
    static void Preload(std::string_view folder);
    // A plain rectangle of one colour, for tests and placeholders.
    static SpritePtr Solid(int width, int height, std::uint32_t rgba, std::string name);
    static void ClearCache();
    // Lets go of the pictures that only the cache holds and of the preloaded ones nobody took,
    // so their pixels go; a later Load decodes them again. For a scene change, once the new
    // scene holds what it shows. Returns how many pictures went.
    static std::size_t ReleaseUnused();
};

}  // namespace engine
