#pragma once

#include <utility>

#include "engine/DrawList.h"
#include "engine/Math.h"

namespace platform::sdl {

// Where the portrait frame of the camera lands in an output of any size: the largest 9:16
// rectangle that fits, centred, with black bars around it. Maps world points to output pixels
// and back, so drawing and input share one transform.
class FrameTransform {
public:
    // The camera: 10 world units of height centred on (0, 0), 9:16 wide.
    static constexpr float ViewHeightUnits = engine::ViewHeightUnits;
    static constexpr float ViewWidthUnits = engine::ViewWidthUnits;
    static constexpr int DefaultWidth = 540;
    static constexpr int DefaultHeight = 960;

    FrameTransform() : FrameTransform(DefaultWidth, DefaultHeight) {}
    FrameTransform(int outputWidth, int outputHeight);

    // The frame rectangle inside the output, in pixels.
    int X() const { return x_; }
    int Y() const { return y_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    float PixelsPerUnit() const { return pixelsPerUnit_; }

    // World (y up) to output pixels (y down) and back.
    engine::Vec2 ToPixels(engine::Vec2 world) const;
    engine::Vec2 ToWorld(engine::Vec2 pixels) const;

    // The size a window starts at on a screen whose usable area (without the task bars) is
    // `usableWidth` x `usableHeight`: the default size when it fits with room for the title bar,
    // else the largest 9:16 size that does.
    static std::pair<int, int> StartWindowSize(int usableWidth, int usableHeight);
    // Room left above and below the window for its title bar and borders.
    static constexpr int WindowDecorationHeight = 64;

private:
    int x_ = 0;
    int y_ = 0;
    int width_ = 0;
    int height_ = 0;
    float pixelsPerUnit_ = 0.0f;
};

}  // namespace platform::sdl
