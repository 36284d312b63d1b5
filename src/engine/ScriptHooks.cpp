#include "engine/ScriptHooks.h"
