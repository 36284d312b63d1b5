#pragma once

#include "engine/GameObject.h"

// The service holder object of the first scene: the holder with the music and sound players
// (and their clips), the ads, cloud-save and game services. Later scenes may carry one too;
// it then removes itself.
engine::GameObject& BuildServiceHolder();
