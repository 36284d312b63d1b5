#pragma once

#include <functional>
#include <memory>

namespace engine {

// Asks the host for a frame, from any thread: a host that waits while nothing moves wakes, so
// that what another thread queued for the main thread runs now rather than at the next input.
// Copies share their context's host. One taken before the host said how to wake it, or after
// it stopped, does nothing.
class WakeUp {
public:
    // One that wakes nothing.
    WakeUp() = default;
    // The current context's; main thread.
    static WakeUp Current();
    // For the host, on the main thread: how to wake it (an event pushed into its wait); none to
    // stop. The call may come from any thread.
    static void Install(std::function<void()> wake);

    // Any thread.
    void operator()() const;

    struct State;

private:
    explicit WakeUp(std::shared_ptr<State> state) : state_(std::move(state)) {}
    std::shared_ptr<State> state_;
};

}  // namespace engine
