/*
 * Lays out a row of slots for each answer word by copying a template, and reads the typed letters
 * back in the same shape. Setup stores the words and a flat list of slots in word order;
 * GetInputWords cuts that list up again by the word lengths, so both must come from the same Setup
 * call.
 */
#include "game/AnswerLettersController.h"

#include <stdexcept>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Ui.h"
#include "game/AnswerLetter.h"
#include "localization/Utf.h"
#include "widgets/UiUtils.h"

namespace {
// The slots' letters, for the log: '_' for an empty slot.
std::string Describe(const std::vector<engine::Handle<AnswerLetter>>& letters) {
    std::u16string text;
    for (const auto& handle : letters) {
        const AnswerLetter* letter = handle.Get();
        // A '?' stands for a slot whose object no longer exists.
        text += !letter ? u'?' : letter->Letter() == 0 ? u'_' : letter->Letter();
    }
    return "[" + Utf16ToUtf8(text) + "]";
}
}  // namespace

void AnswerLettersController::Setup(const std::vector<std::u16string>& localizedWords,
                                    engine::GameObject& answerLetter,
                                    OnAnswerLetterClicked clickedDelegate) {
    // Both checks come before any change, so a bad template throws with the previous question's
    // slots still in place.
    if (!answerLetter.GetComponent<AnswerLetter>()) {
        throw std::logic_error("The slot template '" + answerLetter.Path() +
                               "' has no AnswerLetter.");
    }
    engine::GameObject* area = answerLetter.Parent();
    if (!area) {
        throw std::logic_error("The slot template '" + answerLetter.Path() +
                               "' lies outside an answer area.");
    }
    _localizedWords = localizedWords;
    const engine::Vec3 p = answerLetter.Position();
    answerLetter.SetActive(false);
    const engine::Rect r = area->GetRect();
    const float w = answerLetter.Width();
    const float h = answerLetter.Height();
    const auto n = static_cast<float>(localizedWords.size());

    std::vector<engine::Handle<AnswerLetter>> letters;
    // Rows are centred on the template's height, the first word on top: three rows of height 1
    // stand at p.y + 1, p.y and p.y - 1.
    float y = p.y + h * (n - 1.0f) / 2.0f;
    for (const std::u16string& word : localizedWords) {
        const float s = word.size() < LongWordLength ? 1.0f : LongWordScale;
        // The margin left of the row: 12 letters of width 1 at scale 0.8 take 9.6, so an area 10
        // wide leaves 0.2 on each side.
        float o = (r.width - s * w * static_cast<float>(word.size())) / 2.0f;
        for (const char16_t c : word) {
            engine::GameObject& copy = engine::Instantiate(answerLetter, area);
            // A smaller slot is raised by half the height it lost, 0.1 h at scale 0.8, to sit in
            // the middle of its row.
            copy.SetPosition({r.x + o, y + (1.0f - s) * h / 2.0f, p.z});
            copy.SetLocalScale({s, s, s});
            UiUtils::OnClick(copy, clickedDelegate);
            auto& slot = *copy.GetComponent<AnswerLetter>();
            slot.SetReqLetter(c);
            // A space is filled in from the start and hidden: it keeps its width in the row and
            // its place in the list, but the player has nothing to put there.
            if (c == u' ') {
                copy.SetActive(false);
                slot.SetLetter(u' ');
            } else {
                copy.SetActive(true);
                slot.SetLetter(0);
            }
            letters.emplace_back(&slot);
            o += s * w;
        }
        y -= h;
    }
    // Logs the outgoing slots, as _letters is replaced only at the end.
    engine::Debug::Log("[ALC] AnswerLettersController : " + Describe(_letters));
    for (const auto& handle : _letters) {
        if (AnswerLetter* old = handle.Get()) {
            // Hidden as well as destroyed, so the old slots are inactive from here on, whenever
            // the destruction takes effect.
            old->gameObject().SetActive(false);
            engine::Destroy(old->gameObject());
        }
    }
    _letters = std::move(letters);
}

std::vector<std::u16string> AnswerLettersController::GetInputWords() const {
    std::vector<std::u16string> words;
    std::size_t next = 0;
    for (const std::u16string& word : _localizedWords) {
        std::u16string typed;
        // next runs on across words while i restarts: after a word of 3 letters, the second word
        // begins at slot 3.
        for (std::size_t i = 0; i < word.size(); ++i, ++next) {
            const AnswerLetter* slot = next < _letters.size() ? _letters[next].Get() : nullptr;
            // A missing slot counts as an empty one, which keeps each text as long as its word.
            typed += slot ? slot->Letter() : char16_t{0};
        }
        words.push_back(std::move(typed));
    }
    return words;
}
