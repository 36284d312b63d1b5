#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// The kind of a question: how its picture is framed and whether answer words may be rotated.
enum class QuestionType : std::int32_t {
    Logic = 0,
    Country = 1,
    Eyes = 2,
    Face = 3,
    Shadow = 4,
    Missing = 5,
    Overall = 6,
};

// The enumerator's name, e.g. "Face"; std::out_of_range for a number outside the enumeration.
std::string_view QuestionTypeName(QuestionType type);
// The type spelled exactly so (case-sensitive), or none.
std::optional<QuestionType> ParseQuestionType(std::string_view name);
