#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/Backend.h"
#include "engine/Sprite.h"

namespace platform::web {

// The browser platform: the draw list on the page's canvas through its 2D context (clip, fills,
// tinted pictures, texts in the game's font), the 9:16 frame letterboxed in it at the device's
// pixel density; pointers and touches to engine::Input as pointer events, Escape and the
// browser's back (a phone's back gesture) as the back key, Enter, Space, Backspace and typed
// letters as keys and text. Like the desktop's backend it draws the lists it is given and knows
// no scene.
class WebBackend final : public engine::Backend {
public:
    // Throws std::runtime_error when the page has no such canvas with a 2D context.
    explicit WebBackend(const std::string& canvasSelector = "#game");
    ~WebBackend() override;
    WebBackend(const WebBackend&) = delete;
    WebBackend& operator=(const WebBackend&) = delete;

    void PollEvents() override;
    void Draw(const engine::DrawList& list) override;
    // The canvas shows what was drawn when the page next paints: nothing to do.
    void Present() override {}
    // The page takes its own screenshots (the browser's); the game cannot write files there.
    bool SaveScreenshot(const std::string& pngFile) override;
    // After the canvas changed its size or density, or the font arrived.
    bool NeedsRedraw() const override;
    // The canvas's own pixels per world unit (its frame's height in device pixels over the
    // camera's 10 units): 208 on a phone of 390x844 CSS pixels at 3x, which draws the 3x art.
    float OutputPixelsPerUnit() const override;

    // Frames drawn on the canvas (a frame whose pictures were still being decoded is not).
    std::int64_t FramesDrawn() const { return framesDrawn_; }
    // Pictures on the canvas side now (for tests of their lifetime).
    std::size_t PictureCount() const { return pictures_.size() + filePictures_.size(); }
    // For the benchmark: the median time in milliseconds of `count` frames of the engine's
    // scenes as they stand, each drawn whole and finished on the canvas; and the bytes the
    // canvas side holds in bitmaps.
    double MedianFrameMs(const engine::Engine& engine, int count);
    static double BitmapBytes();

private:
    struct Picture {
        std::weak_ptr<const engine::Image> image;
        int id = 0;
        bool used = false;
        bool opaque = false;  // every alpha 255
    };
    // A resource picture the browser decodes from its file, never in the game's memory.
    struct FilePicture {
        std::string file;  // of the art set in use
        int id = 0;
        int idleFrames = 0;  // frames drawn since it was last drawn
        int artScale = 0;    // of `file`
        // The last size and tint it was found ready at (at that output density), so that a
        // frame of pictures standing where they stood asks the canvas side nothing.
        bool readyKnown = false;
        float readyWidth = 0.0f;
        float readyHeight = 0.0f;
        engine::Color readyColor;
        float readyPixelsPerUnit = 0.0f;
    };
    // Whether the list's first drawing command paints the whole frame with opaque pixels (a
    // picture already on the canvas side, or a fill).
    bool CoversFrame(const engine::DrawList& list);
    // The canvas side's id of the sprite's pixels, sent over on first use: a resource
    // picture's file, or the pixels it was given.
    int PictureOf(const engine::Sprite& sprite);
    // Whether every picture of the list can be drawn now; false while the browser decodes one
    // (the canvas keeps the frame before, and the page wakes the game when the pixels are there).
    bool PicturesReady(const engine::DrawList& list);
    void OnStandStill(const engine::DrawList& shown) override;
    // Lets the canvas side drop the pictures no frame drew and nobody holds.
    void ReleaseUnused();

    std::unordered_map<const engine::Image*, Picture> pictures_;
    std::unordered_map<std::uint64_t, FilePicture> filePictures_;  // by Sprite::Id
    int nextPicture_ = 1;
    std::int64_t framesDrawn_ = 0;
    mutable bool dirty_ = true;
};

}  // namespace platform::web
