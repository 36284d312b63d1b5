#pragma once

#include "engine/Component.h"

namespace engine {

// Marks the root object of a screen's UI. Dialogs, toasts and overlays are placed under the
// first canvas of the loaded scenes, so they draw above the screen they cover.
class Canvas final : public Component {};

}  // namespace engine
