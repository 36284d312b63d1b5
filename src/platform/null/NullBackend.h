#pragma once

#include <string>

#include "engine/Backend.h"

namespace platform {

// No window, no pixels: input comes only from what tests queue into engine::Input.
class NullBackend final : public engine::Backend {
public:
    void PollEvents() override {}
    void Render() override { ++frames_; }
    bool SaveScreenshot(const std::string& /*pngFile*/) override { return false; }
    int RenderedFrames() const { return frames_; }

private:
    int frames_ = 0;
};

}  // namespace platform
