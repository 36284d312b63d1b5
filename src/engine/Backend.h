#pragma once

#include <cstdint>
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
    // Whether the output lost the frame shown last or changed its size (a window uncovered or
    // resized), so that the next frame must be drawn even if the scenes did not change.
    virtual bool NeedsRedraw() const { return false; }
    // The output's pixels per world unit, which picks the art set pictures are drawn from
    // (Sprites::UseArtFor); 0 when it has none (1x).
    virtual float OutputPixelsPerUnit() const { return 0.0f; }

    // Draws the engine's loaded scenes as they stand.
    void Render(const Engine& engine);
    // The same for the current engine; a black frame when none runs.
    void Render();
    // A frame of a host's loop: draws and shows the engine's loaded scenes, unless they would
    // show exactly the frame shown last and the output still has it. True when it showed a
    // frame. A scene that stands still costs its draw list and nothing else.
    bool ShowFrame(const Engine& engine);
    // How many frames ShowFrame showed.
    std::int64_t FramesShown() const { return framesShown_; }
    // The host's screen stands still: the frame on it is the last one built, and nothing is
    // due for a while. A backend may give back what only a changing screen needs.
    void StandStill() { OnStandStill(list_); }

protected:
    // `shown` is the frame on the screen, its sprites alive.
    virtual void OnStandStill(const DrawList& /*shown*/) {}
    // Before the pictures new to `next` decode: a backend lets go of what it keeps for
    // pictures that frame does not draw, so that the old and the new are not held at once.
    virtual void BeforeDecoding(const DrawList& /*next*/) {}

private:
    DrawList list_;   // kept, so that a frame allocates nothing once the scene stands
    DrawList shown_;  // what ShowFrame showed last
    bool anyShown_ = false;
    std::int64_t framesShown_ = 0;
};

}  // namespace engine
