/*
 * Builds the letter pool of a question and the tiles that show it. Setup checks the two templates,
 * has GetRandomChars gather, fill up and shuffle the letters, and cuts the result into two lines,
 * each made of copies of its own template. The new tiles are collected in a local list, and the
 * previous ones are removed only after both lines stand. The words are stored before the letters
 * are drawn, since GetRandomChars reads them from the member.
 */
#include "game/RandomLettersController.h"

#include <algorithm>
#include <stdexcept>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Ui.h"
#include "game/RandomLetter.h"
#include "localization/TextHelper.h"
#include "localization/Utf.h"
#include "model/CollectionUtils.h"
#include "widgets/UiUtils.h"

namespace {
constexpr const char* AlphabetKey = "alphabet";

// Whether some answer word can be read off the pool in order. A word of one letter is always
// in the pool and an empty word is in every text, so neither can be kept out: they are not
// asked about, or the reshuffle would never end.
bool SomeWordReadsOff(const std::u16string& pool, const std::vector<std::u16string>& words) {
    // Only an unbroken run counts: "cat" is found in "xcatz" but not in "cxat". The search covers
    // the whole pool, so a word that starts at the end of the first line and goes on in the second
    // is found as well.
    return std::any_of(words.begin(), words.end(), [&](const std::u16string& word) {
        return word.size() > 1 && pool.find(word) != std::u16string::npos;
    });
}

RandomLetter& RandomLetterOf(engine::GameObject& tile) {
    auto* letter = tile.GetComponent<RandomLetter>();
    if (!letter) {
        throw std::logic_error("The tile template '" + tile.Path() + "' has no RandomLetter.");
    }
    return *letter;
}
}  // namespace

std::vector<char16_t> RandomLettersController::GetRandomChars() const {
    const std::u16string alphabet = Utf8ToUtf16(TextHelper::GetText(AlphabetKey));
    std::vector<char16_t> chars;
    for (const std::u16string& word : _localizedWords) {
        for (const char16_t c : word) {
            if (c != u' ') {
                // Repeated letters are kept, one tile for each occurrence: "anna" adds four
                // characters, not two.
                chars.push_back(c);
            }
        }
    }
    // The last character of the alphabet text is never drawn. With fewer than two characters
    // there is nothing to draw from: the pool then holds the answer's letters only.
    if (alphabet.size() < 2 && chars.size() < static_cast<std::size_t>(RandomLettersCount)) {
        engine::Debug::Log(
            "[RandomLettersController] GetRandomChars : the \"alphabet\" text has "
            "no filler letters; the pool holds the answer's letters only");
    } else {
        // An alphabet of 27 characters gives last = 26 and draws from indexes 0 to 25. With fewer
        // than two characters this branch is reached only when the answer already fills the pool,
        // so the loop does not run and the alphabet is not indexed.
        const int last = static_cast<int>(alphabet.size()) - 1;
        while (chars.size() < static_cast<std::size_t>(RandomLettersCount)) {
            chars.push_back(alphabet[static_cast<std::size_t>(engine::Random::Range(0, last))]);
        }
    }
    // Each pass shuffles before it tests, so the letters are shuffled at least once, and the limit
    // ends the loop for words that cannot be broken up.
    for (int tries = 1;; ++tries) {
        CollectionUtils::Shuffle(chars);
        if (!SomeWordReadsOff(std::u16string(chars.begin(), chars.end()), _localizedWords)) {
            break;
        }
        if (tries == MaxShuffles) {
            engine::Debug::Log(
                "[RandomLettersController] GetRandomChars : an answer word still "
                "reads off the pool after " +
                std::to_string(MaxShuffles) + " shuffles; keeping the last one");
            break;
        }
    }
    return chars;
}

void RandomLettersController::Setup(const std::vector<std::u16string>& localizedWords,
                                    engine::GameObject& randomLetter1,
                                    engine::GameObject& randomLetter2,
                                    OnRandomLetterClicked clickedDelegate) {
    // Both templates are checked before anything changes: if one has no RandomLetter, the throw
    // leaves the words, the templates and the current tiles as they were.
    RandomLetterOf(randomLetter1);
    RandomLetterOf(randomLetter2);
    _localizedWords = localizedWords;
    const engine::Vec3 p1 = randomLetter1.Position();
    randomLetter1.SetActive(false);
    const engine::Vec3 p2 = randomLetter2.Position();
    randomLetter2.SetActive(false);

    const std::vector<char16_t> chars = GetRandomChars();
    const auto lineOf = [&](std::size_t first) {
        // Both ends are clamped to the pool's size. With 14 letters the second line takes indexes
        // 10 to 13; with 8 it begins and ends at 8 and is empty.
        const std::size_t begin = std::min(first, chars.size());
        const std::size_t end = std::min(first + LineLength, chars.size());
        return std::vector<char16_t>(chars.begin() + static_cast<std::ptrdiff_t>(begin),
                                     chars.begin() + static_cast<std::ptrdiff_t>(end));
    };
    std::vector<engine::Handle<RandomLetter>> letters;
    PrepareRandomLettersLine(letters, randomLetter1, clickedDelegate, p1, lineOf(0));
    PrepareRandomLettersLine(letters, randomLetter2, clickedDelegate, p2, lineOf(LineLength));

    for (const auto& handle : _letters) {
        if (RandomLetter* old = handle.Get()) {
            // Hidden as well as destroyed, so an old tile does not show among the new ones while
            // its destruction is pending.
            old->gameObject().SetActive(false);
            engine::Destroy(old->gameObject());
        }
    }
    _letters = std::move(letters);
}

void RandomLettersController::PrepareRandomLettersLine(
    std::vector<engine::Handle<RandomLetter>>& preparingLetters,
    engine::GameObject& originRandomLetter, const OnRandomLetterClicked& clickedDelegate,
    engine::Vec3 letterInitPosition, const std::vector<char16_t>& chars) {
    engine::GameObject* line = originRandomLetter.Parent();
    // An empty line needs no parent, so this return comes before the check for one.
    if (chars.empty()) {
        return;
    }
    if (!line) {
        throw std::logic_error("The tile template '" + originRandomLetter.Path() +
                               "' lies outside a pool line.");
    }
    const engine::Rect r = line->GetRect();
    const float w = originRandomLetter.Width();
    float o = (r.width - w * static_cast<float>(chars.size())) / 2.0f;
    for (const char16_t c : chars) {
        engine::GameObject& copy = engine::Instantiate(originRandomLetter, line);
        RandomLetter& tile = RandomLetterOf(copy);
        tile.SetLetter(c);
        copy.SetPosition({r.x + o, letterInitPosition.y, letterInitPosition.z});
        UiUtils::OnClick(copy, clickedDelegate);
        // The template was hidden in Setup, so the copy is switched on here, once its letter,
        // place and click handler are set.
        copy.SetActive(true);
        preparingLetters.emplace_back(&tile);
        o += w;
    }
}
