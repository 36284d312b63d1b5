/*
 * Converts question types to names and back through one table whose positions are the enumerators'
 * numbers.
 */
#include "model/QuestionType.h"

#include <array>
#include <stdexcept>
#include <string>

namespace {
// The order must follow the enumeration: Face = 3 reads Names[3].
constexpr std::array<std::string_view, 7> Names = {"Logic",  "Country", "Eyes",   "Face",
                                                   "Shadow", "Missing", "Overall"};
}

std::string_view QuestionTypeName(QuestionType type) {
    const auto index = static_cast<std::int32_t>(type);
    // Compared while signed, so -1 is refused here rather than becoming a huge index below.
    if (index < 0 || index >= static_cast<std::int32_t>(Names.size())) {
        throw std::out_of_range("QuestionType " + std::to_string(index) + " does not exist");
    }
    return Names[static_cast<std::size_t>(index)];
}

std::optional<QuestionType> ParseQuestionType(std::string_view name) {
    for (std::size_t i = 0; i < Names.size(); ++i) {
        if (Names[i] == name) {
            return static_cast<QuestionType>(i);
        }
    }
    return std::nullopt;
}
