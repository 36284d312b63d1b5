#pragma once

#include <atomic>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

#include "engine/Component.h"
#include "engine/Routine.h"
#include "engine/WakeUp.h"

// Runs on the main thread, once per frame, what any thread has queued.
//
// Off the main thread, queueing is the only thing that is safe: Enqueue here (while this
// component lives) or through a Sender (at any time). Everything else of the engine and the
// game (objects, handles, components, the process-wide tables) is main-thread only, and the
// engine throws std::logic_error when another thread reaches for it.
class ThreadHelper : public engine::Component {
    struct Queue;

public:
    using Action = std::function<void()>;

    // What another thread keeps to queue work on a helper: it may outlive the helper. Once the
    // helper is gone (its scene ended), what is queued through it is dropped, as the queue died
    // with the scene. Copyable; any thread.
    class Sender {
    public:
        // False when the helper is gone and the work was dropped.
        bool Enqueue(engine::Routine routine) const;
        bool Enqueue(Action action) const;

    private:
        friend class ThreadHelper;
        explicit Sender(std::shared_ptr<Queue> queue) : queue_(std::move(queue)) {}
        std::shared_ptr<Queue> queue_;
    };

    ThreadHelper();
    ~ThreadHelper() override;
    ThreadHelper(const ThreadHelper&) = delete;
    ThreadHelper& operator=(const ThreadHelper&) = delete;

    // Queues a routine that starts on this component at the next drain. Any thread, while this
    // component lives.
    void Enqueue(engine::Routine routine);
    // Queues a plain action; it runs within the next drain, as the first step of a routine
    // that ends one frame later. Any thread, while this component lives.
    void Enqueue(Action action);
    Sender GetSender() const { return Sender(queue_); }

    std::size_t QueuedCount() const;

protected:
    // Drains the queue under the lock. An action that fails ends this frame's drain; the
    // actions behind it run at the next frame.
    void Update(float deltaSeconds) override;
    double SecondsUntilWork() const override { return QueuedCount() > 0 ? 0.0 : NoWork; }

private:
    // One queued piece of work: a routine to start, or an action to wrap in one.
    struct Item {
        Action action;
        std::optional<engine::Routine> routine;
    };
    // Shared with the senders; it names no component, so nothing queued can reach a gone one.
    struct Queue {
        // Re-entrant: an action may queue another one, which then runs in the same drain.
        std::recursive_mutex lock;
        std::deque<Item> _executionQueue;
        // Read without the lock so that an idle frame costs no locking.
        std::atomic<std::size_t> count{0};
        bool closed = false;    // the helper is gone
        engine::WakeUp wakeUp;  // a host waiting for input runs the queue now

        bool Push(Item item);
    };

    static engine::Routine ActionWrapper(Action action);

    std::shared_ptr<Queue> queue_;
};
