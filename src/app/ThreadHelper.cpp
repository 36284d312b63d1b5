#include "app/ThreadHelper.h"

#include <memory>

void ThreadHelper::Push(Action queued) {
    const std::lock_guard guard(lock_);
    _executionQueue.push_back(std::move(queued));
    count_.store(_executionQueue.size());
}

void ThreadHelper::Enqueue(engine::Routine routine) {
    // Queued actions are copyable functions; the routine itself can only move.
    auto owned = std::make_shared<engine::Routine>(std::move(routine));
    Push([this, owned] { StartCoroutine(std::move(*owned)); });
}

void ThreadHelper::Enqueue(Action action) {
    // The routine's first step runs inside StartCoroutine, so a failing action ends the drain.
    Push([this, action = std::move(action)] { StartCoroutine(ActionWrapper(action)); });
}

engine::Routine ThreadHelper::ActionWrapper(Action action) {
    action();
    co_await engine::NextFrame{};
}

void ThreadHelper::Update(float /*deltaSeconds*/) {
    if (count_.load() == 0) {
        return;
    }
    const std::lock_guard guard(lock_);
    while (!_executionQueue.empty()) {
        Action action = std::move(_executionQueue.front());
        _executionQueue.pop_front();
        count_.store(_executionQueue.size());
        action();
    }
}
