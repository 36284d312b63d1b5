#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "engine/Backend.h"
#include "engine/Math.h"
#include "engine/Sprite.h"
#include "platform/sdl/FrameTransform.h"
#include "platform/sdl/SdlHandles.h"

union SDL_Event;

namespace engine {
class Context;
}

namespace platform::sdl {

class SdlSceneRenderer;

// The SDL2 platform: a resizable portrait window with the frame letterboxed in it, drawn by
// the software renderer at the output's own pixel size (texts are rendered at that size, so
// they stay crisp in a big window or on a dense display); or, headless, the dummy video driver
// and a software renderer on a surface of the frame size, with no display at all. Mouse and
// touch become pointer events; Escape and the phone's back button the back key; Enter, Space
// and Backspace keys; typed text text; F11 switches fullscreen; closing the window is a quit
// request. It draws the draw lists it is given and nothing else: it knows no scene and no
// engine.
class SdlBackend final : public engine::Backend {
public:
    struct Options {
        bool headless = false;
        int width = FrameTransform::DefaultWidth;
        int height = FrameTransform::DefaultHeight;
        std::string title = "Picture Quiz";
        // Shrink the window when the screen cannot show it whole (never headless).
        bool fitScreen = true;
        // Headless: a surface in the pixel format of a window's (RGB888, as X11 gives it) in
        // place of RGBA, to measure frames as the window draws them.
        bool windowPixels = false;
    };

    // SDL's video with the hints the window needs, for as long as the handle lives. X reads its
    // input method's Compose table here, a byte at a time through stdio, which locks each byte
    // once the process has a second thread: a host that starts this before its first thread
    // pays a fraction of it. Throws std::runtime_error with SDL's reason when it does not start.
    static SdlSubsystem StartVideo(bool headless);

    // Throws std::runtime_error with SDL's reason when the video or the renderer does not start.
    explicit SdlBackend(const Options& options);
    ~SdlBackend() override;
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    void PollEvents() override;
    // Waits until an event comes or `seconds` pass, then handles what came, as PollEvents does.
    // A WakeUp from another thread ends the wait as an event does.
    void WaitEvents(double seconds);
    void Draw(const engine::DrawList& list) override;
    // Shows the drawn frame in the window (nothing to do headless).
    void Present() override;
    bool SaveScreenshot(const std::string& pngFile) override;
    // After the window was uncovered, shown again or resized.
    bool NeedsRedraw() const override;
    // The frame's pixels per world unit in the output: the art set follows it.
    float OutputPixelsPerUnit() const override;

    bool Headless() const { return headless_; }
    // Whether a window of the video StartVideo started is on a screen: false when SDL, finding
    // no display, fell back on a driver that shows nothing (offscreen) without being asked for
    // one (SDL_VIDEODRIVER). A window nobody can see would play on unseen and say nothing.
    static bool VideoOnDisplay();
    // The frame's place in the current output size.
    FrameTransform Transform() const;
    // A point of the window (in window coordinates) in world units.
    engine::Vec2 WindowToWorld(float x, float y) const;
    // Text textures kept for the next frames.
    std::size_t CachedTextCount() const;
    // Resizes the window (headless: the surface keeps the frame size).
    void ResizeWindow(int width, int height);
    // The window's picture in the title bar and the task list (nothing headless).
    void SetWindowIcon(const engine::Image& icon);
    // Fullscreen on the window's display, or back to the window it was.
    void ToggleFullscreen();
    bool Fullscreen() const;
    // The window's size in window coordinates (headless: the surface's).
    std::pair<int, int> WindowSize() const;

protected:
    // The pictures drawn only through copies at their drawn size let go of their own pixels.
    void OnStandStill(const engine::DrawList& shown) override;
    void BeforeDecoding(const engine::DrawList& next) override;

private:
    void HandleEvent(const SDL_Event& event);

    bool headless_;
    bool redraw_ = true;  // the window lost the frame drawn last
    // Fullscreen made by hand on an X server without a window manager (see BareX11.h), and the
    // window's place before it.
    bool bareFullscreen_ = false;
    int windowedX_ = 0;
    int windowedY_ = 0;
    int windowedWidth_ = 0;
    int windowedHeight_ = 0;
    int drawnWidth_ = 0;  // the output size the last frame was drawn at
    int drawnHeight_ = 0;
    std::uint32_t wakeEvent_ = 0;             // what a WakeUp pushes
    engine::Context* wakeContext_ = nullptr;  // the context the WakeUp was installed in
    // In this order, so that each goes before what it was made from.
    SdlSubsystem video_;
    SdlPtr<SDL_Window> window_;
    SdlPtr<SDL_Surface> surface_;
    SdlPtr<SDL_Renderer> renderer_;
    std::unique_ptr<SdlSceneRenderer> scene_;
};

}  // namespace platform::sdl
