#include "runner/desktop/DesktopHost.h"

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>

#include "engine/Log.h"
#include "platform/sdl/SdlBackend.h"

namespace {
using Clock = std::chrono::steady_clock;
constexpr double FramePeriodSeconds = 1.0 / 60.0;

// Until the next frame: a frame period after the last one began while the game moves; while it
// is still, until input comes or the game's next moment, whichever is first. `longest` bounds a
// wait.
void WaitForNextFrame(const FrameRunner& runner, platform::sdl::SdlBackend& window,
                      Clock::time_point frameStart, double longest) {
    const double due = std::min(runner.SecondsUntilDue(), longest);
    if (due <= FramePeriodSeconds) {
        std::this_thread::sleep_until(frameStart +
                                      std::chrono::duration_cast<Clock::duration>(
                                          std::chrono::duration<double>(FramePeriodSeconds)));
        return;
    }
    // Input that comes meanwhile ends the wait, and the next frame takes it.
    window.WaitEvents(due);
}
}  // namespace

void RunDesktopHost(FrameRunner& runner, platform::sdl::SdlBackend& window,
                    std::optional<long> quitAfterFrames, const std::function<void()>& firstShown) {
    // Timed runs keep the display's pace, so that N frames take the time they always did.
    const double longest = quitAfterFrames ? FramePeriodSeconds : 86'400.0;
    bool started = false;
    while (!runner.QuitRequested()) {
        const auto frameStart = Clock::now();
        runner.Frame();
        if (runner.QuitRequested() || (quitAfterFrames && runner.FramesRun() >= *quitAfterFrames)) {
            break;
        }
        if (!started && runner.FramesShown() > 0) {
            started = true;
            if (firstShown) {
                firstShown();
            }
        }
        WaitForNextFrame(runner, window, frameStart, longest);
    }
    // What an idle screen cost, for scripts/compare idle.
    engine::Debug::Log("[DesktopHost] frames: " + std::to_string(runner.FramesRun()) + " run, " +
                       std::to_string(runner.FramesShown()) + " shown");
}
