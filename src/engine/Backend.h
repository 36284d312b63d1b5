#pragma once

#include <string>

#include "engine/DrawList.h"

namespace engine {

class Engine;

// What a platform gives the run loop: input, drawing a frame's list, showing it, screenshots.
class Backend {
public:
    virtual ~Backend() = default;
    // Feeds this frame's input into engine::Input; a closed window asks the application to quit.
    virtual void PollEvents() = 0;
    // Draws one frame: exactly what the list says, and nothing of its own but black outside
    // the camera's view.
    virtual void Draw(const DrawList& list) = 0;
    // Shows the drawn frame (nothing to do without a window).
    virtual void Present() = 0;
    // Writes the last drawn frame as a PNG file; false when it cannot.
    virtual bool SaveScreenshot(const std::string& pngFile) = 0;

    // Draws the engine's loaded scenes as they stand.
    void Render(const Engine& engine);
    // The same for the current engine; a black frame when none runs.
    void Render();

private:
    DrawList list_;  // kept, so that a frame allocates nothing once the scene stands
};

}  // namespace engine
