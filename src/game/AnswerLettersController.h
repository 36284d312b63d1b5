#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/Object.h"

namespace engine {
class GameObject;
}

class AnswerLetter;

// The slots of a question: one row per answer word, one slot per UTF-16 code unit, built from
// the template slot of the scene and centred in the template's parent (the answer area).
class AnswerLettersController {
public:
    // Receives the tapped slot's object.
    using OnAnswerLetterClicked = std::function<void(engine::GameObject& answerLetter)>;

    // Slot scale of words this long or longer.
    static constexpr std::size_t LongWordLength = 12;
    static constexpr float LongWordScale = 0.8f;

    // Builds the slots of a new question, then hides and destroys those of the previous one.
    // The template needs an AnswerLetter; it is hidden and stays in the scene.
    void Setup(const std::vector<std::u16string>& localizedWords, engine::GameObject& answerLetter,
               OnAnswerLetterClicked clickedDelegate);

    // Every slot in order: word by word, character by character (space slots included).
    const std::vector<engine::Handle<AnswerLetter>>& Letters() const { return _letters; }
    // One text per answer word, each as long as its word: empty slots give code 0, space slots
    // a space.
    std::vector<std::u16string> GetInputWords() const;

private:
    std::vector<engine::Handle<AnswerLetter>> _letters;
    std::vector<std::u16string> _localizedWords;
};
