#pragma once

#include <vector>

#include "engine/GameObject.h"

class AnswerLetter;

// The little motions of the answer, each under 0.3 s and none in the way of the judging or of
// the result dialogs' timings: a letter pops as it lands in its slot, the row shakes on a wrong
// answer, a burst of sparks leaves the row on a right one. Each goes with a sound the game
// already plays at that moment (the tap's "sound_put", "sound_game_over", "sound_correctly").
// A view without the widget a motion needs (a slot's text without a Scaling, a slot without a
// Moving) is left still.
namespace answer_feedback {

// The letter lands a third larger and settles.
inline constexpr float PopScale = 1.35f;
inline constexpr float PopSeconds = 0.15f;
// Side to side, less each time, then back where it was; a leg's end is seen one frame before
// the next leg starts, so the four legs take 4 x (ShakeLegSeconds + a frame).
inline constexpr float ShakeLegSeconds = 0.04f;
inline constexpr float ShakeOffsets[] = {0.11f, -0.11f, 0.06f, 0.0f};
// Sparks fly out from the middle of the rows, shrinking to nothing.
inline constexpr int SparkCount = 12;
inline constexpr float SparkReach = 1.0f;
inline constexpr float SparkSeconds = 0.25f;
inline constexpr float SparkScale = 1.0f;

void PopLetter(AnswerLetter& slot);
void ShakeRow(const std::vector<AnswerLetter*>& slots);
// Copies of `sparkTemplate` (an inactive MoveableObject with its Moving, Scaling and image)
// under its parent, flying out from the middle of the shown slots; each goes at its end.
void Burst(engine::GameObject& sparkTemplate, const std::vector<AnswerLetter*>& slots);

}  // namespace answer_feedback
