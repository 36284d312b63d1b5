#include "support/FreshState.h"

#include <memory>

#include "app/Messenger.h"
#include "data/PrefHashedValContainer.h"
#include "localization/TextHelper.h"
#include "model/QuestionsContainer.h"
#include "services/HouseAds.h"
#include "services/NativeServices.h"

namespace testing_support {

void ResetGameState() {
    PrefHashedValContainer::ResetForTests();
    QuestionsContainer::ResetForTests();
    TextHelper::ResetForTests();
    Messenger::Reset();
    HouseAds::SetRunSettings({});
    NativeServices::Install(nullptr, nullptr);
}

FreshStore::FreshStore() {
    auto store = std::make_unique<engine::MemoryPreferenceStore>();
    store_ = store.get();
    engine::Prefs::Install(std::move(store));
    ResetGameState();
}

FreshStore::~FreshStore() {
    ResetGameState();
    engine::Prefs::Install(nullptr);
}

}  // namespace testing_support
