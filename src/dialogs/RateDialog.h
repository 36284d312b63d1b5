#pragma once

#include "dialogs/Dialog.h"

// Asks the player to rate the game; its texts and buttons are the template's.
class RateDialog final : public Dialog {
public:
    // Bound to the rate button: opens the store page through the scene, then closes.
    void Rate();
};
