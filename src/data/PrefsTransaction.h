#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/PreferenceStore.h"

class PrefHashedInt;

// Writes that belong together, such as a right answer's progress and coins, as one store
// transaction: they are committed, and durable, together when Commit() returns, or not at all.
// Ending without Commit (an error in between) rolls the store back and puts the protected values
// named here back in memory as they were, so the game goes on agreeing with the store instead
// of showing progress that the next start would not find.
class PrefsTransaction {
public:
    explicit PrefsTransaction(const std::vector<std::string>& protectedNames);
    ~PrefsTransaction();
    PrefsTransaction(const PrefsTransaction&) = delete;
    PrefsTransaction& operator=(const PrefsTransaction&) = delete;

    void Commit();

private:
    struct Held {
        std::shared_ptr<PrefHashedInt> value;
        std::int32_t heldValue;
        std::string hash;
        bool valid;
    };

    std::vector<Held> _held;
    engine::PreferenceStore::Batch _batch;
    bool _committed = false;
};
