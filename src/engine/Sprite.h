#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class DrawList;
class Engine;

// Decoded pixels, 8-bit RGBA, rows top to bottom.
struct Image {
    // The largest side a decoder accepts. The art is at most 540x960 and a phone's GPU takes
    // textures up to 4096 on a side; larger pictures would cost 64 MiB and more each.
    static constexpr int MaxSide = 4096;

    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
};

// A picture for image and sprite views. 100 pixels of its size make one world unit.
//
// A resource picture (Sprites::Load) is known by its size until it is drawn: its pixels are
// decoded when first asked for (GetImage), from the art set that suits the output (Sprites::
// UseArtFor): "ui/button" is drawn from "ui@2x/button" on an output of twice the density, a
// picture of twice the pixels at the same size in the world. So a view that is never shown
// (a dialog not yet open) holds no pixels.
class Sprite {
public:
    static constexpr float PixelsPerUnit = 100.0f;

    // A picture of these pixels, at 100 a unit.
    Sprite(std::string name, std::shared_ptr<const Image> image);
    // What a resource picture is decoded from; made by Sprites::Load.
    struct Source;
    Sprite(std::string name, std::shared_ptr<Source> source, int width, int height);

    const std::string& Name() const { return name_; }
    // Different for every sprite of the process, never reused: a frame that shows the same ids
    // shows the same pixels, whatever addresses freed sprites left for new ones.
    std::uint64_t Id() const { return id_; }
    // The size at 100 pixels a unit, whatever art set the pixels come from.
    int Width() const { return width_; }
    int Height() const { return height_; }
    float WidthUnits() const { return static_cast<float>(Width()) / PixelsPerUnit; }
    float HeightUnits() const { return static_cast<float>(Height()) / PixelsPerUnit; }
    // The pixels, decoded now if they are not yet (main thread): none when they cannot be (the
    // reason is logged once).
    const std::shared_ptr<const Image>& GetImage() const;
    // Whether GetImage has its pixels without decoding.
    bool HasPixels() const;
    // The file a resource picture's pixels come from in the art set in use (Sprites::UseArtFor);
    // empty for given pixels or when no set has it. For a backend that decodes files itself (the
    // browser's decoders, off the game's thread) and never asks for the pixels.
    std::string File() const;
    // Whether its pixels can be let go and decoded again: a resource picture's can.
    bool CanLetGoOfPixels() const { return source_ != nullptr; }
    // Lets go of a resource picture's decoded pixels (none of given ones); they decode again
    // when next asked for. For a backend that keeps the picture in another form (a copy at the
    // size it is drawn) while the screen stands still.
    void LetGoOfPixels() const;
    // Alpha (0..1) at a point given as fractions of the width and height from the lower left.
    float AlphaAt(float u, float v) const;

private:
    friend class Sprites;

    std::string name_;
    std::shared_ptr<Source> source_;  // none: the pixels were given
    int width_ = 0;
    int height_ = 0;
    mutable std::shared_ptr<const Image> image_;
    mutable int imageScale_ = 1;  // the art set image_ came from
    mutable bool letGo_ = false;  // its pixels were let go while the backend had copies
    std::uint64_t id_;
};

using SpritePtr = std::shared_ptr<const Sprite>;

class StartPictures;

// Sprites from encoded image bytes (JPEG, PNG) through the platform's decoder; the decoder and
// the cache are the current context's.
class Sprites {
public:
    // None when the bytes do not decode, with the reason in `error`.
    using Decoder = std::function<std::optional<Image>(const std::vector<std::uint8_t>& bytes,
                                                       std::string& error)>;
    // The width and height the bytes' header gives, without decoding; none with the reason
    // when it gives none that the decoder would take.
    struct Size {
        int width = 0;
        int height = 0;
    };
    using SizeReader = std::function<std::optional<Size>(const std::vector<std::uint8_t>& bytes,
                                                         std::string& error)>;
    // The art sets, by density: "ui" (1x), "ui@2x", "ui@3x".
    static constexpr int MaxArtScale = 3;

    // With a size reader, resource pictures decode when first drawn; without one, at Load.
    static void SetDecoder(Decoder decoder, SizeReader sizeReader = {});
    // Where DecodeAhead finds and keeps the first frame's pictures across starts; none: it
    // decodes them all.
    static void SetStartPictures(std::shared_ptr<StartPictures> pictures);
    static bool HasDecoder();
    // None when the bytes do not decode (logged with the name) or no decoder is installed.
    static SpritePtr Decode(const std::vector<std::uint8_t>& bytes, std::string name);
    // A resource picture ("ui/button"), known by its header and shared; none when missing or
    // broken. A broken one is logged once, with its file and the decoder's reason.
    static SpritePtr Load(std::string_view path);
    // The same picture for a single use (the window's icon): not kept in the cache, so its
    // pixels go when the caller lets it go.
    static SpritePtr LoadOnce(std::string_view path);
    // A plain rectangle of one colour, for tests and placeholders.
    static SpritePtr Solid(int width, int height, std::uint32_t rgba, std::string name);
    static void ClearCache();
    // Lets go of the pictures that only the cache holds, so their pixels go; a later Load finds
    // them again. For a scene change, once the new scene holds what it shows. Returns how many
    // pictures went.
    static std::size_t ReleaseUnused();

    // The art set for an output of `pixelsPerUnit` (0: unknown, 1x): the least dense one at
    // least as dense as the output, or the densest there is. Pictures decoded from another set
    // decode again from this one when next asked for.
    static void UseArtFor(float pixelsPerUnit);
    static int ArtScale();
    // Decodes the pictures of a frame that have no pixels yet, on up to four threads at once
    // (where the build has threads), so that the frame that first shows a screen waits for the
    // slowest picture rather than for all of them in turn. Pictures whose pixels were let go
    // (Sprite::LetGoOfPixels) are not among them: they decode if a frame asks for them.
    static void DecodeFor(const DrawList& list);
    // Starts decoding, on other threads, the pictures the engine's loaded scenes show as they
    // stand before their first frame: for the start, while the window opens. The frame that
    // draws them takes what those threads made (waiting for them if they are not done). Does
    // nothing where the build has no threads.
    static void DecodeAhead(const Engine& engine);
};

}  // namespace engine
