#pragma once

#include "engine/Component.h"
#include "engine/Ui.h"

// A click sound when the button it sits on is pressed.
class ButtonSound : public engine::Component, public engine::IPointerDownHandler {
public:
    void OnPointerDown(const engine::PointerEventData& data) override;
};
