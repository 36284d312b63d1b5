/*
 * Builds both counter names from HintTypeName, so renaming a type changes the keys of its stored
 * counters.
 */
#include "model/StaticHintTypeData.h"

#include "data/ProtectedNames.h"

std::string StaticHintTypeData::GetAllPrefName(HintType hintType) {
    return ProtectedNames::AllHints(HintTypeName(hintType));
}

std::string StaticHintTypeData::GetActivePrefName(HintType hintType) {
    return ProtectedNames::ActiveHints(HintTypeName(hintType));
}
