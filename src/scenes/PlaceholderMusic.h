#pragma once

#include "engine/Component.h"

// Plays the menu music through the service holder before the placeholder menu's first frame,
// as the main menu will.
class PlaceholderMusic : public engine::Component {
protected:
    void Start() override;
};
