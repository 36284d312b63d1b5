// The engine's start and end, and what finds it; the rest of its work has a file per job.
#include "engine/Engine.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <stdexcept>

#include "engine/Context.h"
#include "engine/ContextParts.h"
#include "engine/Input.h"
#include "engine/Time.h"

namespace engine {
namespace {
// The context this engine runs in: the current one, or a new one of its own when none is.
Context& JoinContext(std::unique_ptr<Context>& owned) {
    if (!Context::TryCurrent()) {
        owned = std::make_unique<Context>();
    }
    Context& context = Context::Current();
    if (context.Parts().engine) {
        throw std::logic_error(
            "An engine already runs in this context: one engine per engine::Context.");
    }
    return context;
}
}  // namespace

Engine::Engine()
    : context_(JoinContext(ownedContext_)),
      persistent_(std::make_unique<Scene>("DontDestroyOnLoad")) {
    context_.Parts().engine = this;
    Time::Reset();
    Input::Reset();
}

Engine::~Engine() {
    if (Context::TryCurrent() != &context_) {
        // Its objects would read as gone and skip their last calls.
        std::fprintf(stderr, "engine::Engine ended while another context was current\n");
        std::abort();
    }
    scheduler_.Clear();
    for (Scene* scene : {active_.get(), persistent_.get()}) {
        if (scene) {
            DestroyRoots(*scene);
        }
    }
    // OnDestroy calls may have started routines.
    scheduler_.Clear();
    active_.reset();
    persistent_.reset();
    context_.Parts().engine = nullptr;
}

Engine& Engine::Current() {
    const Context* context = Context::TryCurrent();
    if (!context || !context->Parts().engine) {
        throw std::logic_error("No engine is running.");
    }
    return *context->Parts().engine;
}

bool Engine::Exists() {
    const Context* context = Context::TryCurrent();
    return context && context->Parts().engine;
}

// ---------------------------------------------------------------- routines and delayed calls

void Engine::StartRoutine(Component& owner, Routine routine) {
    scheduler_.StartRoutine(owner, std::move(routine));
}

void Engine::StopRoutines(const Component& owner) {
    scheduler_.StopRoutines(owner);
}

void Engine::AddInvoke(Component& owner, const std::string& name, float seconds,
                       std::function<void()> call) {
    scheduler_.AddInvoke(owner, name, Time::GameTime() + static_cast<double>(seconds),
                         std::move(call));
}

void Engine::CancelInvoke(const Component& owner, const std::string& name) {
    scheduler_.CancelInvoke(owner, name);
}

bool Engine::IsInvoking(const Component& owner, const std::string& name) const {
    return scheduler_.IsInvoking(owner, name);
}

}  // namespace engine
