#include "runner/FrameRunner.h"

#include <algorithm>

#include "engine/Application.h"
#include "engine/Backend.h"
#include "engine/Engine.h"

FrameRunner::FrameRunner(engine::Engine& engine, engine::Backend* backend)
    : engine_(engine), backend_(backend) {}

void FrameRunner::Frame() {
    const Clock::time_point now = Clock::now();
    const float elapsed = last_ ? std::chrono::duration<float>(now - *last_).count() : 0.0f;
    last_ = now;
    Frame(std::clamp(elapsed, 0.0f, MaxStepSeconds));
}

void FrameRunner::Frame(float elapsedSeconds) {
    Step(elapsedSeconds);
    if (backend_) {
        backend_->Render(engine_);
        backend_->Present();
    }
    ++shown_;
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
