/*
 * Fits a 9:16 frame into the output once, in the constructor; ToPixels and ToWorld then only read
 * that rectangle and scale, and undo each other. StartWindowSize is separate arithmetic that needs
 * no instance.
 */
#include "platform/sdl/FrameTransform.h"

#include <algorithm>
#include <cmath>

namespace platform::sdl {

// An output of 1920x1080 is height-limited: the frame is 608x1080 (607.5 rounded) at x 656, y 0.
FrameTransform::FrameTransform(int outputWidth, int outputHeight) {
    // At least 1, so pixelsPerUnit_ stays above zero and ToWorld can divide by it.
    const int outW = std::max(outputWidth, 1);
    const int outH = std::max(outputHeight, 1);
    // Width-limited or height-limited, whichever keeps the whole frame visible.
    if (static_cast<long long>(outW) * 16 <= static_cast<long long>(outH) * 9) {
        width_ = outW;
        height_ =
            std::max(1, static_cast<int>(std::lround(static_cast<double>(outW) * 16.0 / 9.0)));
    } else {
        height_ = outH;
        width_ = std::max(1, static_cast<int>(std::lround(static_cast<double>(outH) * 9.0 / 16.0)));
    }
    x_ = (outW - width_) / 2;
    y_ = (outH - height_) / 2;
    pixelsPerUnit_ = static_cast<float>(height_) / ViewHeightUnits;
}

// With 1366x768 usable, 704 rows remain after the decoration, which gives 396x704.
std::pair<int, int> FrameTransform::StartWindowSize(int usableWidth, int usableHeight) {
    const int roomHeight = usableHeight - WindowDecorationHeight;
    if (usableWidth <= 0 || usableHeight <= 0 ||
        (DefaultWidth <= usableWidth && DefaultHeight <= roomHeight)) {
        return {DefaultWidth, DefaultHeight};  // no screen known, or it fits
    }
    // Height-limited unless the screen is narrower than 9:16.
    if (static_cast<long long>(usableWidth) * 16 < static_cast<long long>(roomHeight) * 9) {
        return {usableWidth, usableWidth * 16 / 9};
    }
    const int height = std::max(roomHeight, 160);
    return {height * 9 / 16, height};
}

// World (0, 0) lands on the frame's centre; y is subtracted because pixel rows grow downwards.
engine::Vec2 FrameTransform::ToPixels(engine::Vec2 world) const {
    return {static_cast<float>(x_) + static_cast<float>(width_) * 0.5f + world.x * pixelsPerUnit_,
            static_cast<float>(y_) + static_cast<float>(height_) * 0.5f - world.y * pixelsPerUnit_};
}

engine::Vec2 FrameTransform::ToWorld(engine::Vec2 pixels) const {
    return {
        (pixels.x - static_cast<float>(x_) - static_cast<float>(width_) * 0.5f) / pixelsPerUnit_,
        (static_cast<float>(y_) + static_cast<float>(height_) * 0.5f - pixels.y) / pixelsPerUnit_};
}

}  // namespace platform::sdl
