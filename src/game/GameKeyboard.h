#pragma once

#include "engine/Component.h"
#include "engine/Ui.h"

class GameSceneController;

// The keyboard of the game scene, beside its controller: a typed letter taps the first free
// pool tile that carries it (lower case and either layout's letters count as the capital),
// Backspace taps the slot of the last letter the player placed, so it flies home. Both are taps
// at the middle of the tile or slot, as a finger's: what would stop a finger (a dialog's
// backdrop, an ad over the screen) stops the key, and a key no tile carries does nothing, with
// no sound.
class GameKeyboard final : public engine::Component, public engine::IKeyHandler {
public:
    bool OnKey(const engine::KeyEvent& key) override;

private:
    void TypeLetter(char32_t letter);
    void SendLastLetterHome();
    const GameSceneController* Controller() const;
};
