/*
 * Hands out callable objects that share one State per context, so a wake function installed later
 * also reaches the copies already given out. The State is created by whichever of Current and
 * Install comes first.
 */
#include "engine/WakeUp.h"

#include <mutex>

#include "engine/Context.h"
#include "engine/ContextParts.h"

namespace engine {

struct WakeUp::State {
    std::mutex lock;
    std::function<void()> wake;
};

namespace {
std::shared_ptr<WakeUp::State>& StateOf(Context& context) {
    auto& state = context.Parts().application.wakeUp;
    if (!state) {
        state = std::make_shared<WakeUp::State>();
    }
    return state;
}
}  // namespace

WakeUp WakeUp::Current() {
    Context& context = Context::Current();
    context.CheckMainThread("WakeUp::Current");
    return WakeUp(StateOf(context));
}

void WakeUp::Install(std::function<void()> wake) {
    Context& context = Context::Current();
    context.CheckMainThread("WakeUp::Install");
    State& state = *StateOf(context);
    const std::lock_guard guard(state.lock);
    state.wake = std::move(wake);
}

void WakeUp::operator()() const {
    if (!state_) {
        return;
    }
    // Held through the call, so Install cannot replace a function while it runs; that function
    // must not call Install or this WakeUp, as the mutex is not recursive.
    const std::lock_guard guard(state_->lock);
    if (state_->wake) {
        state_->wake();
    }
}

}  // namespace engine
