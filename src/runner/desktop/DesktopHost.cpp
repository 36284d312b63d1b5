#include "runner/desktop/DesktopHost.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace {
using Clock = std::chrono::steady_clock;
constexpr auto FramePeriod = std::chrono::microseconds(16'667);

// Until the next frame: a frame period after the last one began, or later when the game says
// nothing is due before then.
void WaitForNextFrame(const FrameRunner& runner, Clock::time_point frameStart) {
    const auto due = frameStart + std::chrono::duration_cast<Clock::duration>(
                                      std::chrono::duration<double>(runner.SecondsUntilDue()));
    std::this_thread::sleep_until(std::max(frameStart + FramePeriod, due));
}
}  // namespace

void RunDesktopHost(FrameRunner& runner, std::optional<long> quitAfterFrames,
                    const std::function<void()>& firstShown) {
    while (!runner.QuitRequested()) {
        const auto frameStart = Clock::now();
        runner.Frame();
        if (quitAfterFrames && runner.FramesShown() >= *quitAfterFrames) {
            break;
        }
        if (runner.FramesShown() == 1 && firstShown) {
            firstShown();
        }
        WaitForNextFrame(runner, frameStart);
    }
}
