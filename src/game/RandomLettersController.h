#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"

namespace engine {
class GameObject;
}

class RandomLetter;

// The letter pool of a question: every letter of the answer plus filler letters of the
// locale's "alphabet" text, shuffled so that no answer word reads off it, in two lines of ten
// tiles made from the two template tiles of the scene.
class RandomLettersController {
public:
    // Receives the tapped tile's object.
    using OnRandomLetterClicked = std::function<void(engine::GameObject& randomLetter)>;

    static constexpr int RandomLettersCount = 20;
    static constexpr int LineLength = RandomLettersCount / 2;
    // Reshuffles before the pool is taken as it stands.
    static constexpr int MaxShuffles = 1000;

    // Builds the pool of a new question, then hides and destroys the previous tiles. The
    // templates need a RandomLetter; they are hidden and stay in the scene.
    void Setup(const std::vector<std::u16string>& localizedWords, engine::GameObject& randomLetter1,
               engine::GameObject& randomLetter2, OnRandomLetterClicked clickedDelegate);

    // The tiles: the first line from left to right, then the second.
    const std::vector<engine::Handle<RandomLetter>>& Letters() const { return _letters; }

private:
    std::vector<char16_t> GetRandomChars() const;
    static void PrepareRandomLettersLine(
        std::vector<engine::Handle<RandomLetter>>& preparingLetters,
        engine::GameObject& originRandomLetter, const OnRandomLetterClicked& clickedDelegate,
        engine::Vec3 letterInitPosition, const std::vector<char16_t>& chars);

    std::vector<std::u16string> _localizedWords;
    std::vector<engine::Handle<RandomLetter>> _letters;
};
