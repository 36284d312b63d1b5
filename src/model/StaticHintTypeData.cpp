#include "model/StaticHintTypeData.h"

std::string StaticHintTypeData::GetAllPrefName(HintType hintType) {
    return "hints_" + std::string(HintTypeName(hintType));
}

std::string StaticHintTypeData::GetActivePrefName(HintType hintType) {
    return "active_hints_" + std::string(HintTypeName(hintType));
}
