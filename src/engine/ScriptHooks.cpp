/*
 * Stores the registered callbacks in per-context state and hands them out again, running the dump
 * extenders in the order they were added.
 */
#include "engine/ScriptHooks.h"

#include <utility>

#include "engine/Context.h"

namespace {
struct Hooks {
    std::vector<ScriptHooks::DumpExtender> extenders;
    ScriptHooks::LetterTapper tapper;
};
}  // namespace

void ScriptHooks::AddDumpExtender(DumpExtender extender) {
    engine::ContextState<Hooks>().extenders.push_back(std::move(extender));
}

void ScriptHooks::ExtendDump(nlohmann::json& dump) {
    // A copy: an extender may register another.
    const auto extenders = engine::ContextState<Hooks>().extenders;
    for (const auto& extender : extenders) {
        extender(dump);
    }
}

// Replaces the tapper set before, whereas extenders add up.
void ScriptHooks::SetLetterTapper(LetterTapper tapper) {
    engine::ContextState<Hooks>().tapper = std::move(tapper);
}

const ScriptHooks::LetterTapper& ScriptHooks::GetLetterTapper() {
    return engine::ContextState<Hooks>().tapper;
}
