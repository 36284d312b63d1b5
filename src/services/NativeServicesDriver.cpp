/*
 * Drives NativeServices from the frame loop through one driver per engine context. The first
 * component to awake takes the slot and lends its object as overlay host. The other methods
 * compare the slot with themselves, so a later driver neither delivers twice nor clears the host
 * when it is destroyed.
 */
#include "services/NativeServicesDriver.h"

#include "engine/Context.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "services/NativeServices.h"

namespace {
struct Active {
    engine::Handle<NativeServicesDriver> driver;
};

engine::Handle<NativeServicesDriver>& ActiveDriver() {
    return engine::ContextState<Active>().driver;
}
}  // namespace

bool NativeServicesDriver::IsActiveDriver() const {
    return ActiveDriver().Get() == this;
}

void NativeServicesDriver::Awake() {
    if (ActiveDriver().Get() == nullptr) {
        ActiveDriver() = this;
        NativeServices::SetOverlayHost(&gameObject());
    }
}

void NativeServicesDriver::Update(float /*deltaSeconds*/) {
    if (IsActiveDriver()) {
        NativeServices::Update();
    }
}

double NativeServicesDriver::SecondsUntilWork() const {
    return IsActiveDriver() && NativeServices::HasDueWork() ? 0.0 : NoWork;
}

void NativeServicesDriver::OnDestroy() {
    if (IsActiveDriver()) {
        ActiveDriver().Reset();
        NativeServices::SetOverlayHost(nullptr);
    }
}
