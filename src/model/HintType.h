#pragma once

#include <array>
#include <cstdint>
#include <string_view>

// The kinds of paid hint.
enum class HintType : std::int32_t {
    RandomLetter = 0,
    FirstAndLast = 1,
    RemoveRedundant = 2,
};

// Every hint type, in declaration order.
inline constexpr std::array<HintType, 3> AllHintTypes = {
    HintType::RandomLetter, HintType::FirstAndLast, HintType::RemoveRedundant};

// The enumerator's name, e.g. "RemoveRedundant"; std::out_of_range outside the enumeration.
std::string_view HintTypeName(HintType hintType);
