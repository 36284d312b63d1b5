#pragma once

#include <string>

#include "engine/GameObject.h"

class DialogContainer;

// The scene's dialog container and its templates. Templates are inactive children of the
// container's object; every dialog is a copy placed on the canvas.

// The container under `canvas` with the templates of the kinds of dialog every scene opens
// (one-button, two-button, toast, rate, settings) and those registered for `scene` alone (the
// game scene's result dialogs); see DialogTemplate.h.
DialogContainer& BuildDialogContainer(engine::GameObject& canvas, const std::string& scene = {});
