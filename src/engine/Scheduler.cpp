/*
 * Keeps two lists, suspended coroutines and delayed calls, each entry tied to a component handle,
 * and runs whatever is due when RunRoutines or RunInvokes is called. An awaiter writes the resume
 * time and frame into the coroutine's promise, and RunRoutines reads them back on later passes.
 * Game code reached from a step may start, stop or cancel entries, so both passes go by index up
 * to a count taken first. Ended entries are blanked in place and erased only after the loop.
 */
#include "engine/Scheduler.h"

#include <algorithm>
#include <limits>
#include <typeinfo>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Guard.h"
#include "engine/Time.h"

namespace engine {

// Both limits must pass. With 0.5 seconds asked at time 2.0 in frame 10, the routine resumes in
// frame 11 or later, once time reaches 2.5. The frame limit makes a wait of zero seconds still
// give up the current frame.
void WaitSeconds::await_suspend(Routine::Handle handle) const noexcept {
    handle.promise().resumeAtTime = Time::GameTime() + static_cast<double>(seconds);
    handle.promise().resumeAtFrame = Time::FrameCount() + 1;
}

void NextFrame::await_suspend(Routine::Handle handle) const noexcept {
    handle.promise().resumeAtTime = 0.0;
    handle.promise().resumeAtFrame = Time::FrameCount() + 1;
}

Scheduler::~Scheduler() {
    Clear();
}

// Does not consult running_, so it must be called between steps: a coroutine may be destroyed only
// while suspended.
void Scheduler::Clear() {
    for (auto& entry : routines_) {
        if (entry.handle) {
            entry.handle.destroy();
        }
    }
    routines_.clear();
    invokes_.clear();
}

void Scheduler::StartRoutine(Component& owner, Routine routine) {
    Routine::Handle handle = routine.Release();
    if (!handle) {
        return;
    }
    // Listed before its first step, so that a stop made during that step finds the entry and
    // Resume can blank it if the routine finishes at once.
    routines_.push_back(RoutineEntry{Handle<Component>(&owner), handle});
    if (std::exception_ptr error = Resume(handle)) {
        std::rethrow_exception(error);
    }
}

std::exception_ptr Scheduler::Resume(Routine::Handle handle) {
    // A routine may stop itself (or deactivate its object) while it runs; its frame must not be
    // destroyed under it, so stopping only marks it until it is suspended again.
    running_.push_back(handle);
    handle.resume();
    running_.pop_back();
    // Taken out before the loop, because destroying the frame destroys the promise that holds the
    // error.
    std::exception_ptr error = std::exchange(handle.promise().error, nullptr);
    // Searched by handle, since the step may have grown routines_ and moved its entries.
    for (auto& entry : routines_) {
        if (entry.handle == handle && (entry.stopRequested || handle.done())) {
            handle.destroy();
            entry.handle = {};
        }
    }
    return error;
}

void Scheduler::StopRoutines(const Component& owner) {
    for (auto& entry : routines_) {
        if (!entry.handle || entry.owner.Get() != &owner) {
            continue;
        }
        // A routine can be running without being the innermost: one that starts another is still
        // in its own step, so the whole stack is searched.
        if (std::find(running_.begin(), running_.end(), entry.handle) != running_.end()) {
            entry.stopRequested = true;
        } else {
            entry.handle.destroy();
            entry.handle = {};
        }
    }
}

void Scheduler::RunRoutines() {
    // By index: a step may start routines, which land behind the ones counted here.
    const std::size_t count = routines_.size();
    for (std::size_t i = 0; i < count; ++i) {
        const Routine::Handle handle = routines_[i].handle;
        if (!handle) {
            continue;
        }
        const Component* owner = routines_[i].owner.Get();
        // An inactive owner ends the routine here, whereas RunInvokes keeps its call for later.
        if (!owner || owner->IsBeingDestroyed() || !owner->gameObject().ActiveInHierarchy()) {
            handle.destroy();
            routines_[i].handle = {};
            continue;
        }
        const auto& promise = handle.promise();
        if (Time::FrameCount() < promise.resumeAtFrame || Time::GameTime() < promise.resumeAtTime) {
            continue;
        }
        // The step may destroy its owner (a scene loaded at once, say): only its type, taken
        // now, is used afterwards.
        const std::type_info& ownerType = typeid(*owner);
        if (std::exception_ptr error = Resume(handle)) {
            LogGuardFailure("routine", {}, &ownerType, error);
        }
    }
    std::erase_if(routines_, [](const RoutineEntry& e) { return !e.handle; });
}

double Scheduler::SecondsUntilDue() const {
    const double now = Time::GameTime();
    double due = std::numeric_limits<double>::infinity();
    const auto waiting = [](const Handle<Component>& owner) {
        const Component* component = owner.Get();
        return component && !component->IsBeingDestroyed() &&
               component->gameObject().ActiveInHierarchy();
    };
    // At time 10, a routine due at 12.5 and a call due at 11 give 1. Overdue entries count as 0,
    // as does NextFrame with its resume time of 0.
    for (const RoutineEntry& entry : routines_) {
        if (!entry.handle || entry.stopRequested || entry.handle.done() || !waiting(entry.owner)) {
            continue;
        }
        const auto& promise = entry.handle.promise();
        // A routine waiting for the next frame, or one whose time has come.
        due = std::min(due, std::max(0.0, promise.resumeAtTime - now));
    }
    for (const InvokeEntry& entry : invokes_) {
        if (entry.call && waiting(entry.owner)) {
            due = std::min(due, std::max(0.0, entry.dueTime - now));
        }
    }
    return due;
}

void Scheduler::AddInvoke(Component& owner, const std::string& name, double dueTime,
                          std::function<void()> call) {
    invokes_.push_back(InvokeEntry{Handle<Component>(&owner), name, dueTime, std::move(call)});
}

void Scheduler::CancelInvoke(const Component& owner, const std::string& name) {
    for (auto& entry : invokes_) {
        if (entry.owner.Get() == &owner && entry.name == name) {
            // Emptied rather than erased, so a cancel made from within RunInvokes leaves its
            // indices valid.
            entry.call = nullptr;
        }
    }
}

bool Scheduler::IsInvoking(const Component& owner, const std::string& name) const {
    return std::any_of(invokes_.begin(), invokes_.end(), [&](const InvokeEntry& e) {
        return e.call && e.owner.Get() == &owner && e.name == name;
    });
}

void Scheduler::RunInvokes() {
    const std::size_t count = invokes_.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (!invokes_[i].call) {
            continue;
        }
        const Component* owner = invokes_[i].owner.Get();
        if (!owner || owner->IsBeingDestroyed()) {
            invokes_[i].call = nullptr;
            continue;
        }
        if (!owner->gameObject().ActiveInHierarchy() || Time::GameTime() < invokes_[i].dueTime) {
            continue;
        }
        // Moved out before it runs: IsInvoking is already false inside the call, and a call that
        // adds itself again gets a new entry, first looked at in the next pass.
        auto call = std::exchange(invokes_[i].call, nullptr);
        const std::string name = std::move(invokes_[i].name);
        Guarded("Invoke", name, owner, call);
    }
    std::erase_if(invokes_, [](const InvokeEntry& e) { return !e.call; });
}

}  // namespace engine
