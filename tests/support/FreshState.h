#pragma once

#include <memory>

#include "engine/Context.h"
#include "engine/PreferenceStore.h"

namespace testing_support {

// For one test scope: a run of its own (an engine context) over the given preference store.
// Every process-wide table of the game (the protected-value registry, the catalogue, the text
// table, the broadcasts, the native services, the house ads' settings, ...) starts empty in it
// and goes with it. Runs nest: one made inside another is a later run or another device; while
// it lasts, the outer run's objects read as gone.
class Run {
public:
    explicit Run(std::unique_ptr<engine::PreferenceStore> store);
    Run(const Run&) = delete;
    Run& operator=(const Run&) = delete;

private:
    engine::Context context_;
};

// A run over a fresh in-memory preference store.
class FreshStore {
public:
    FreshStore();
    FreshStore(const FreshStore&) = delete;
    FreshStore& operator=(const FreshStore&) = delete;

    engine::MemoryPreferenceStore& Store() { return *store_; }

private:
    engine::Context context_;
    engine::MemoryPreferenceStore* store_ = nullptr;
};

}  // namespace testing_support
