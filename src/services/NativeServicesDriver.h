#pragma once

#include "engine/Component.h"

// Brings the native services' answers to the main thread: once a frame it delivers what is due,
// and its object (the persistent service holder) hosts the services' views. The first driver
// does this; one on a later holder, which removes itself, does nothing.
class NativeServicesDriver : public engine::Component {
protected:
    void Awake() override;
    void Update(float deltaSeconds) override;
    // Every frame while the services have answers to deliver or wait for one.
    double SecondsUntilWork() const override;
    void OnDestroy() override;

private:
    bool IsActiveDriver() const;
};
