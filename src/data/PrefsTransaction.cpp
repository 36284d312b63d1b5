#include "data/PrefsTransaction.h"

#include "data/PrefHashedInt.h"
#include "data/PrefHashedValContainer.h"

namespace {
std::vector<std::shared_ptr<PrefHashedInt>> Fetch(const std::vector<std::string>& names) {
    std::vector<std::shared_ptr<PrefHashedInt>> values;
    values.reserve(names.size());
    for (const auto& name : names) {
        values.push_back(PrefHashedValContainer::GetInt(name));
    }
    return values;
}
}  // namespace

PrefsTransaction::PrefsTransaction(const std::vector<std::string>& protectedNames)
    : _batch(engine::Prefs::Store()) {
    for (auto& value : Fetch(protectedNames)) {
        const std::int32_t held = value->HeldValue();
        std::string hash = value->Hash();
        const bool valid = value->IsValid();
        _held.push_back({std::move(value), held, std::move(hash), valid});
    }
}

PrefsTransaction::~PrefsTransaction() {
    if (_committed) {
        return;
    }
    // The store's batch rolls back when it goes, after this.
    for (auto& held : _held) {
        held.value->TakeStoredPair(held.heldValue, held.hash);
        if (!held.valid) {
            // It failed its check before: it must fail it again, not read as a good value.
            held.value->Reject();
        }
    }
}

void PrefsTransaction::Commit() {
    _batch.Commit();
    _committed = true;
}
