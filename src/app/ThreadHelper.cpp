#include "app/ThreadHelper.h"

#include <exception>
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
    Push([this, action = std::move(action)] {
        // The engine keeps a routine's failure to itself; the wrapper hands it back so that a
        // failing action ends the drain.
        std::exception_ptr error;
        StartCoroutine(ActionWrapper(action, &error));
        if (error) {
            std::rethrow_exception(error);
        }
    });
}

engine::Routine ThreadHelper::ActionWrapper(Action action, std::exception_ptr* error) {
    try {
        action();
    } catch (...) {
        // `error` lives only during the first step, which runs inside StartCoroutine.
        *error = std::current_exception();
        co_return;
    }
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
