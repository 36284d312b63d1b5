#pragma once

#include "engine/PreferenceStore.h"

namespace testing_support {

// Puts every process-wide table of the game back as at process start: the protected-value
// registry, the question catalogue, the text table, the broadcast table, the house ads' run
// settings and the native services (back to their in-memory defaults).
void ResetGameState();

// For one test scope: a fresh in-memory preference store and a reset game state; both are put
// back to the defaults when the scope ends.
class FreshStore {
public:
    FreshStore();
    ~FreshStore();
    FreshStore(const FreshStore&) = delete;
    FreshStore& operator=(const FreshStore&) = delete;

    engine::MemoryPreferenceStore& Store() { return *store_; }

private:
    engine::MemoryPreferenceStore* store_ = nullptr;
};

}  // namespace testing_support
