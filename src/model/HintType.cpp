#include "model/HintType.h"

#include <stdexcept>
#include <string>

std::string_view HintTypeName(HintType hintType) {
    switch (hintType) {
        case HintType::RandomLetter:
            return "RandomLetter";
        case HintType::FirstAndLast:
            return "FirstAndLast";
        case HintType::RemoveRedundant:
            return "RemoveRedundant";
    }
    throw std::out_of_range("HintType " + std::to_string(static_cast<std::int32_t>(hintType)) +
                            " does not exist");
}
