#pragma once

#include <array>
#include <string>
#include <string_view>

// The names of the game's protected values. They are the store's keys (N + "_v", N + "_h") and
// the snapshot's, so saved state owns them; the model's MoneyHelper, Constants and
// StaticHintTypeData name their values through these, and the registry can reset and export
// them without knowing the model.
namespace ProtectedNames {

inline constexpr const char* Money = "money";
inline constexpr const char* LastQuestion = "last_question";

// The hint types as the counters spell them, in the order of the model's HintType values.
inline constexpr std::array<std::string_view, 3> HintTypes = {"RandomLetter", "FirstAndLast",
                                                              "RemoveRedundant"};

// The counter of hints of a type bought in all, and of those in play on the current question.
inline std::string AllHints(std::string_view hintType) {
    return "hints_" + std::string(hintType);
}
inline std::string ActiveHints(std::string_view hintType) {
    return "active_hints_" + std::string(hintType);
}

}  // namespace ProtectedNames
