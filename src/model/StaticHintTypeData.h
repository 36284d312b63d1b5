#pragma once

#include <string>

#include "model/HintType.h"

// Names of the per-hint-type protected counters: a prefix and the type's name (not its number).
class StaticHintTypeData {
public:
    static std::string GetAllPrefName(HintType hintType);     // "hints_" + name
    static std::string GetActivePrefName(HintType hintType);  // "active_hints_" + name
};
