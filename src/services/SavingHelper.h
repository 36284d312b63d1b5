#pragma once

#include "engine/Component.h"

// Cloud save of the progress snapshot. A placeholder that the service holder can publish; the
// cloud store and its save and load come with their own change.
class SavingHelper : public engine::Component {};
