#pragma once

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Ui.h"

// The keys of a full-screen view (an ad's video, the share sheet, a game-services sheet): it
// takes every key, as its backdrop takes every touch, so the screen beneath hears none. The
// back key closes the view through its close button, when it is given one and takes clicks.
class ModalKeys final : public engine::Component, public engine::IKeyHandler {
public:
    void SetCloseButton(engine::Button* closeButton) { _closeButton = closeButton; }

    bool OnKey(const engine::KeyEvent& key) override;

private:
    engine::Handle<engine::Button> _closeButton;
};
