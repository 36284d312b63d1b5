#pragma once

#include "engine/Component.h"

// Sign-in to the game services, achievements and leaderboards. A placeholder that the service
// holder can publish; the services themselves come with their own change.
class ServicesHelper : public engine::Component {};
