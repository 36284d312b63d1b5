#pragma once

#include <chrono>
#include <optional>

namespace engine {
class Backend;
class Engine;
}  // namespace engine

// Drives a started game one frame at a time for its host: the desktop's loop, the browser's
// animation frames, the headless script. A frame polls input, steps the game, and draws and
// presents what it shows unless that is exactly the frame shown last; nothing here waits or
// needs a thread, so the host alone decides when the next frame runs. After a frame the host
// asks SecondsUntilDue how long it may wait (for input, or at most that long) before the next.
class FrameRunner {
public:
    // The longest step a clock-timed frame takes while the game moves: after a stall (a dragged
    // window, a tab in the background) the game moves on by this much, not by the whole gap.
    static constexpr float MaxStepSeconds = 0.1f;

    // `backend` none: frames step the game and draw nothing.
    FrameRunner(engine::Engine& engine, engine::Backend* backend);

    // One frame timed by the clock: the game moves on by the time since the previous frame
    // (nothing for the first), at most MaxStepSeconds, or at most the time the previous frame
    // said nothing was due (the host's wait: nothing moved meanwhile, and what waits for a
    // moment must see it come).
    void Frame();
    // One frame that moves the game on by `elapsedSeconds`.
    void Frame(float elapsedSeconds);
    // Polls input and steps the game by `elapsedSeconds` without drawing (a script draws only
    // for its screenshots).
    void Step(float elapsedSeconds);

    // Frames run through Frame, shown or not.
    long FramesRun() const { return run_; }
    // Frames drawn and presented: a frame like the one on the screen is neither.
    long FramesShown() const { return shown_; }
    // The player closed the window or the game asked to quit: the host stops calling Frame.
    bool QuitRequested() const;
    // How long the host may wait, in seconds from the end of the last frame, before the next is
    // due: 0 after a frame that showed a change (what moved may go on moving) or while the game
    // animates; else the time to the game's next moment (Engine::SecondsUntilWork), infinity
    // when only input can change anything. A host that can wait for input waits no longer.
    double SecondsUntilDue() const { return due_; }

private:
    using Clock = std::chrono::steady_clock;

    engine::Engine& engine_;
    engine::Backend* backend_;
    std::optional<Clock::time_point> last_;
    long run_ = 0;
    long shown_ = 0;
    double due_ = 0.0;
    bool still_ = false;  // the backend was told the screen stands still
};
