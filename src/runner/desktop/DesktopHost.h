#pragma once

#include <functional>
#include <optional>

#include "runner/FrameRunner.h"

// The desktop's window loop: a frame at the display's pace until the game quits, or until
// `quitAfterFrames` frames are shown. `firstShown` runs once the first frame is on the screen:
// what need not hold it up waits for it (opening the sound device).
void RunDesktopHost(FrameRunner& runner, std::optional<long> quitAfterFrames,
                    const std::function<void()>& firstShown);
