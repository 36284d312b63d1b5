/*
 * Each constructor hands its store to Prefs once the scope's own engine context, a member, already
 * exists.
 */
#include "support/FreshState.h"

namespace testing_support {

Run::Run(std::unique_ptr<engine::PreferenceStore> store) {
    engine::Prefs::Install(std::move(store));
}

FreshStore::FreshStore() {
    auto store = std::make_unique<engine::MemoryPreferenceStore>();
    store_ = store.get();
    engine::Prefs::Install(std::move(store));
}

}  // namespace testing_support
