/*
 * Clicks the close button when Escape is released, not when it goes down, and returns true for
 * every key event.
 */
#include "widgets/ModalKeys.h"

bool ModalKeys::OnKey(const engine::KeyEvent& key) {
    if (key.phase == engine::KeyPhase::Up && key.key == engine::Key::Escape) {
        engine::Button* close = _closeButton.Get();
        if (close && close->Interactable() && close->IsActiveAndEnabled()) {
            close->Click();
        }
    }
    return true;
}
