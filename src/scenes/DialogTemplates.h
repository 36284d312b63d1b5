#pragma once

#include "engine/GameObject.h"

class DialogContainer;

// The scene's dialog container and its templates. Templates are inactive children of the
// container's object; every dialog is a copy placed on the canvas.

// The container under `canvas` with the templates both scenes share: one-button, two-button,
// toast, rate and settings. A scene adds its own (the game scene's result dialogs) after.
DialogContainer& BuildDialogContainer(engine::GameObject& canvas);

engine::GameObject& BuildOneButtonTemplate(engine::GameObject& parent);
engine::GameObject& BuildTwoButtonsTemplate(engine::GameObject& parent);
engine::GameObject& BuildToastTemplate(engine::GameObject& parent);
engine::GameObject& BuildRateTemplate(engine::GameObject& parent);
// SettingsTemplate.cpp
engine::GameObject& BuildSettingsTemplate(engine::GameObject& parent);
