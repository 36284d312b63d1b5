#include "services/NativeServicesDriver.h"

#include "engine/GameObject.h"
#include "engine/Object.h"
#include "services/NativeServices.h"

namespace {
engine::Handle<NativeServicesDriver>& ActiveDriver() {
    static engine::Handle<NativeServicesDriver> active;
    return active;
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

void NativeServicesDriver::OnDestroy() {
    if (IsActiveDriver()) {
        ActiveDriver().Reset();
        NativeServices::SetOverlayHost(nullptr);
    }
}
