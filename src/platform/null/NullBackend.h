#pragma once

#include <string>

#include "engine/Backend.h"
#include "engine/DrawList.h"

namespace platform {

// No window, no pixels: input comes only from what tests queue into engine::Input, and each
// frame's draw list is recorded, so a test can check what a scene draws.
class NullBackend final : public engine::Backend {
public:
    void PollEvents() override {}
    void Draw(const engine::DrawList& list) override;
    void Present() override { ++presented_; }
    bool SaveScreenshot(const std::string& /*pngFile*/) override { return false; }

    // The list of the last frame drawn.
    const engine::DrawList& LastFrame() const { return last_; }
    int RenderedFrames() const { return frames_; }
    int PresentedFrames() const { return presented_; }

private:
    engine::DrawList last_;
    int frames_ = 0;
    int presented_ = 0;
};

}  // namespace platform
