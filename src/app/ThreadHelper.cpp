/*
 * Hands queued work to the engine's update step through a locked queue. Enqueue, on the helper or
 * on a Sender, pushes an action or a routine and triggers the wake-up; Update then drains the
 * queue in order and starts each item as a coroutine. The destructor closes the queue, after which
 * Push returns false.
 */
#include "app/ThreadHelper.h"

#include <utility>

bool ThreadHelper::Queue::Push(Item item) {
    {
        const std::lock_guard guard(lock);
        if (closed) {
            return false;
        }
        _executionQueue.push_back(std::move(item));
        count.store(_executionQueue.size());
    }
    // Called after the lock is released, so whatever it wakes need not wait for this thread to let
    // go of the queue.
    wakeUp();
    return true;
}

bool ThreadHelper::Sender::Enqueue(engine::Routine routine) const {
    return queue_->Push(Item{nullptr, std::move(routine)});
}

bool ThreadHelper::Sender::Enqueue(Action action) const {
    return queue_->Push(Item{std::move(action), std::nullopt});
}

ThreadHelper::ThreadHelper() : queue_(std::make_shared<Queue>()) {
    queue_->wakeUp = engine::WakeUp::Current();
}

ThreadHelper::~ThreadHelper() {
    // What is still queued dies with the helper; senders find the queue closed from now on.
    std::deque<Item> dropped;
    {
        // Items are swapped out under the lock but destroyed after its release, because dropped is
        // declared outside this block; destructors of captured objects thus run without it.
        const std::lock_guard guard(queue_->lock);
        queue_->closed = true;
        dropped.swap(queue_->_executionQueue);
        queue_->count.store(0);
    }
}

void ThreadHelper::Enqueue(engine::Routine routine) {
    queue_->Push(Item{nullptr, std::move(routine)});
}

void ThreadHelper::Enqueue(Action action) {
    queue_->Push(Item{std::move(action), std::nullopt});
}

std::size_t ThreadHelper::QueuedCount() const {
    return queue_->count.load();
}

engine::Routine ThreadHelper::ActionWrapper(Action action) {
    action();
    co_await engine::NextFrame{};
}

void ThreadHelper::Update(float /*deltaSeconds*/) {
    Queue& queue = *queue_;
    // The count mirrors the queue's size, so an idle frame is settled without taking the lock.
    if (queue.count.load() == 0) {
        return;
    }
    const std::lock_guard guard(queue.lock);
    while (!queue._executionQueue.empty()) {
        // Each item leaves the queue before it runs. If the second of three fails, it is not run
        // again and the third stays queued for the next Update.
        Item item = std::move(queue._executionQueue.front());
        queue._executionQueue.pop_front();
        queue.count.store(queue._executionQueue.size());
        // The routine's first step runs inside StartCoroutine, so a failing action ends the
        // drain.
        if (item.routine) {
            StartCoroutine(std::move(*item.routine));
        } else {
            StartCoroutine(ActionWrapper(std::move(item.action)));
        }
    }
}
