#pragma once

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ui.h"

// Press feedback: the object shrinks to nine tenths while pressed.
class ScaleButton : public engine::Component,
                    public engine::IPointerDownHandler,
                    public engine::IPointerUpHandler {
public:
    void OnPointerDown(const engine::PointerEventData& data) override;
    void OnPointerUp(const engine::PointerEventData& data) override;

private:
    engine::Vec3 _initialScale{1.0f, 1.0f, 1.0f};
};
