#pragma once

#include <functional>
#include <optional>

#include "runner/FrameRunner.h"

namespace platform::sdl {
class SdlBackend;
}

// The desktop's window loop: a frame at the display's pace while the game moves; while it stands
// still, the loop waits in the window for input, or for the game's next moment (a countdown's
// next second), and draws nothing. It runs until the game quits, or until `quitAfterFrames`
// frames have run (each at most a display frame apart then, for timing). `firstShown` runs once
// the first frame is on the screen: what need not hold it up waits for it (opening the sound
// device).
void RunDesktopHost(FrameRunner& runner, platform::sdl::SdlBackend& window,
                    std::optional<long> quitAfterFrames, const std::function<void()>& firstShown);
