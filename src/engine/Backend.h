#pragma once

#include <string>

namespace engine {

// What a platform gives the run loop: input, drawing and screenshots.
class Backend {
public:
    virtual ~Backend() = default;
    // Feeds this frame's input into engine::Input; a closed window asks the application to quit.
    virtual void PollEvents() = 0;
    // Draws the loaded scenes as they stand.
    virtual void Render() = 0;
    // Writes the last drawn frame as a PNG file; false when it cannot.
    virtual bool SaveScreenshot(const std::string& pngFile) = 0;
};

}  // namespace engine
