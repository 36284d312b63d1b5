#pragma once

#include <exception>
#include <functional>
#include <string>
#include <vector>

#include "engine/Object.h"
#include "engine/Routine.h"

namespace engine {

class Component;

// The routines and delayed calls of the running engine, each tied to the component that
// started it: it ends when that component is destroyed, and waits while its object is
// inactive (a routine is stopped then, see Engine::Disable). Nothing here holds a raw pointer
// to a component across a call into the game: owners are handles, read again after each step.
class Scheduler {
public:
    Scheduler() = default;
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Runs the first step at once; its failure is the caller's, as with any call.
    void StartRoutine(Component& owner, Routine routine);
    // Ends the owner's routines. One in the middle of a step is only marked, and its frame is
    // destroyed once it has suspended.
    void StopRoutines(const Component& owner);
    // Resumes the routines that are due; a failing step is logged and ends its routine.
    void RunRoutines();

    void AddInvoke(Component& owner, const std::string& name, double dueTime,
                   std::function<void()> call);
    void CancelInvoke(const Component& owner, const std::string& name);
    bool IsInvoking(const Component& owner, const std::string& name) const;
    // Makes the calls that are due, each in its own guard.
    void RunInvokes();

    // Destroys every routine frame and drops every call, now.
    void Clear();

    // Seconds of game time until the next routine or call is due: 0 for a routine that waits
    // for the next frame, infinity when none waits. Those of inactive owners wait for their
    // owner, not for time, and do not count.
    double SecondsUntilDue() const;

private:
    struct RoutineEntry {
        Handle<Component> owner;
        Routine::Handle handle;
        bool stopRequested = false;  // stopped while it was running: destroyed once it suspends
    };
    struct InvokeEntry {
        Handle<Component> owner;
        std::string name;
        double dueTime;
        std::function<void()> call;
    };

    // Runs one step; returns the error the step ended with, if any.
    std::exception_ptr Resume(Routine::Handle handle);

    std::vector<RoutineEntry> routines_;
    std::vector<Routine::Handle> running_;  // routines in the middle of a step, innermost last
    std::vector<InvokeEntry> invokes_;
};

}  // namespace engine
