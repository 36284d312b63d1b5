/*
 * Turns a hint type into its name by using its value as a table index.
 */
#include "model/HintType.h"

#include <cstddef>
#include <stdexcept>
#include <string>

#include "data/ProtectedNames.h"

static_assert(AllHintTypes.size() == ProtectedNames::HintTypes.size());

std::string_view HintTypeName(HintType hintType) {
    // The values are the indexes: 0, 1, 2 in declaration order.
    const auto index = static_cast<std::int32_t>(hintType);
    // Negatives are refused first, since the cast to size_t would make them huge.
    if (index < 0 || static_cast<std::size_t>(index) >= ProtectedNames::HintTypes.size()) {
        throw std::out_of_range("HintType " + std::to_string(index) + " does not exist");
    }
    return ProtectedNames::HintTypes[static_cast<std::size_t>(index)];
}
