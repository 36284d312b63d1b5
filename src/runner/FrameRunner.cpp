/*
 * Runs frames and, from whether each was shown, works out when the next is due and when to tell
 * the backend that the screen stands still.
 */
#include "runner/FrameRunner.h"

#include <algorithm>

#include "engine/Application.h"
#include "engine/Backend.h"
#include "engine/Engine.h"

FrameRunner::FrameRunner(engine::Engine& engine, engine::Backend* backend)
    : engine_(engine), backend_(backend) {}

void FrameRunner::Frame() {
    const Clock::time_point now = Clock::now();
    const double elapsed = last_ ? std::chrono::duration<double>(now - *last_).count() : 0.0;
    last_ = now;
    // After a shown frame due_ is 0, so a gap of 3 s moves the game by 0.1 s; had the last frame
    // set due_ to 5, the full 3 s would count.
    const double longest = std::max(static_cast<double>(MaxStepSeconds), due_);
    Frame(static_cast<float>(std::clamp(elapsed, 0.0, longest)));
}

void FrameRunner::Frame(float elapsedSeconds) {
    Step(elapsedSeconds);
    bool shown = false;
    if (backend_) {
        shown = backend_->ShowFrame(engine_);
    }
    ++run_;
    shown_ += shown ? 1 : 0;
    due_ = shown ? 0.0 : engine_.SecondsUntilWork();
    // Once per still spell: the backend may give back what only a moving screen needs.
    if (shown) {
        still_ = false;
    } else if (!still_ && due_ > 0.0 && backend_) {
        still_ = true;
        backend_->StandStill();
    }
}

void FrameRunner::Step(float elapsedSeconds) {
    if (backend_) {
        backend_->PollEvents();
    }
    engine_.Step(elapsedSeconds);
}

bool FrameRunner::QuitRequested() const {
    return engine::Application::QuitRequested();
}
