#include "runner/ScriptHooks.h"
