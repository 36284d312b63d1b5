#pragma once

#include <chrono>
#include <optional>

namespace engine {
class Backend;
class Engine;
}  // namespace engine

// Drives a started game one frame at a time for its host: the desktop's loop, the browser's
// animation frames, the headless script. A frame polls input, steps the game, draws and
// presents; nothing here waits or needs a thread, so the host alone decides when the next
// frame runs.
class FrameRunner {
public:
    // The longest step a clock-timed frame takes: after a stall (a dragged window, a tab in the
    // background) the game moves on by this much, not by the whole gap.
    static constexpr float MaxStepSeconds = 0.1f;

    // `backend` none: frames step the game and draw nothing.
    FrameRunner(engine::Engine& engine, engine::Backend* backend);

    // One frame timed by the clock: the game moves on by the time since the previous frame
    // (nothing for the first), at most MaxStepSeconds.
    void Frame();
    // One frame that moves the game on by `elapsedSeconds`.
    void Frame(float elapsedSeconds);
    // Polls input and steps the game by `elapsedSeconds` without drawing (a script draws only
    // for its screenshots).
    void Step(float elapsedSeconds);

    // Frames presented so far.
    long FramesShown() const { return shown_; }
    // The player closed the window or the game asked to quit: the host stops calling Frame.
    bool QuitRequested() const;
    // How long the host may wait, in seconds from now, before the next frame is due; a host that
    // can wait for input waits no longer than this. The game does not yet tell when it is still,
    // so a frame is always due at once (0).
    double SecondsUntilDue() const { return 0.0; }

private:
    using Clock = std::chrono::steady_clock;

    engine::Engine& engine_;
    engine::Backend* backend_;
    std::optional<Clock::time_point> last_;
    long shown_ = 0;
};
