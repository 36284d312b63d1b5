#pragma once

#include "engine/GameObject.h"

class DialogContainer;

// The game scene's three result dialogs (ResultTemplates.cpp). Each is a template under the
// container's object, like the shared ones of DialogTemplates.h.
engine::GameObject& BuildRightResultTemplate(engine::GameObject& parent);
engine::GameObject& BuildNormResultTemplate(engine::GameObject& parent);
engine::GameObject& BuildWrongResultTemplate(engine::GameObject& parent);
// Builds the three and gives them to the container.
void AddResultTemplates(DialogContainer& container);
