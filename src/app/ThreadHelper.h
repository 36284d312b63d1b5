#pragma once

#include <atomic>
#include <deque>
#include <functional>
#include <mutex>

#include "engine/Component.h"
#include "engine/Routine.h"

// Runs on the main thread, once per frame, what any thread has queued.
class ThreadHelper : public engine::Component {
public:
    using Action = std::function<void()>;

    // Queues a routine that starts on this component at the next drain. Any thread.
    void Enqueue(engine::Routine routine);
    // Queues a plain action; it runs within the next drain, as the first step of a routine
    // that ends one frame later. Any thread.
    void Enqueue(Action action);

    std::size_t QueuedCount() const { return count_.load(); }

protected:
    // Drains the queue under the lock. An action that fails ends this frame's drain; the
    // actions behind it run at the next frame.
    void Update(float deltaSeconds) override;

private:
    static engine::Routine ActionWrapper(Action action);
    void Push(Action queued);

    // Re-entrant: an action may queue another one, which then runs in the same drain.
    std::recursive_mutex lock_;
    std::deque<Action> _executionQueue;
    // Read without the lock so that an idle frame costs no locking.
    std::atomic<std::size_t> count_{0};
};
