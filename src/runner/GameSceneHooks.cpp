/*
 * Reports the question on screen to the script dump and turns a script's letter into a tap on a
 * tile. Both sides look the scene up anew on each call and read the same map of bound letters, in
 * which the slots are the keys and the tiles are the values. The dump side only reads, while the
 * tapping side queues pointer events and leaves the binding of the tile to the game's own input
 * handling. The script runner reaches both through ScriptHooks, once they are registered.
 */
#include "runner/GameSceneHooks.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "data/PrefHashedValContainer.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/ScriptHooks.h"
#include "engine/Ui.h"
#include "game/AnswerLetter.h"
#include "game/AnswerLettersController.h"
#include "game/GameSceneController.h"
#include "game/RandomLetter.h"
#include "game/RandomLettersController.h"
#include "localization/Utf.h"
#include "model/IGame.h"
#include "model/MoneyHelper.h"
#include "model/Question.h"
#include "model/QuestionType.h"
#include "model/QuestionsContainer.h"
#include "runner/PlayDumpFields.h"

namespace {
// The switch has no default, so a compiler can warn about a state added without a name. A value
// outside the enum ends at "?".
const char* StateName(AnswerLetter::State state) {
    switch (state) {
        case AnswerLetter::State::Default:
            return "Default";
        case AnswerLetter::State::Wrong:
            return "Wrong";
        case AnswerLetter::State::NormRight:
            return "NormRight";
        case AnswerLetter::State::NormWrong:
            return "NormWrong";
        case AnswerLetter::State::Right:
            return "Right";
    }
    return "?";
}

// Zero means no letter and becomes an empty string, or else the dump would carry a NUL character.
// The letter is a single UTF-16 unit, converted on its own.
std::string LetterText(char16_t letter) {
    return letter == 0 ? std::string() : Utf16ToUtf8(std::u16string(1, letter));
}

// Null both before an engine exists and when no game scene is loaded, so callers test one pointer.
GameSceneController* TheGameScene() {
    return engine::Engine::Exists()
               ? engine::Engine::Current().FindObjectOfType<GameSceneController>()
               : nullptr;
}

// The number of the question on screen. After a right or near answer the game has moved on
// while the answered question is still shown.
int NumberOnScreen(const GameSceneController& scene, const Question& question) {
    // The match is by address, not by content, so the question must be an element of this very
    // container. A match at index 4 gives number 5.
    const auto questions = QuestionsContainer::GetQuestions();
    for (std::size_t i = 0; i < questions->size(); ++i) {
        if (&(*questions)[i] == &question) {
            return static_cast<int>(i) + 1;
        }
    }
    // For a question that is not in the container: the game's own number, which may already be
    // that of the next question.
    return scene.Game()->GetQuestionNumber();
}

void DumpGameScene(nlohmann::json& dump) {
    try {
        dump["money"] = MoneyHelper::GetMoney();
    } catch (const std::exception&) {
        dump["money"] =
            nullptr;  // a tampered balance reads as nothing rather than breaking the dump
    }
    const GameSceneController* scene = TheGameScene();
    // Money is already written here, so it shows without a scene too. Question, slots and pool are
    // left out together.
    if (!scene || !scene->CurrentQuestion() || !scene->AnswerLetters() || !scene->RandomLetters()) {
        return;
    }
    const Question& question = *scene->CurrentQuestion();
    auto words = nlohmann::json::array();
    for (const auto& word : scene->LocalizedWords()) {
        words.push_back(Utf16ToUtf8(word));
    }
    dump["question"] = {{"number", NumberOnScreen(*scene, question)},
                        {"name", question.Name()},
                        {"type", std::string(QuestionTypeName(question.Type()))},
                        {"words", std::move(words)}};
    // Fetched once for both lists, so that slots and pool tell of the same bindings.
    const BoundLetters bound = scene->BoundedLetters();
    auto slots = nlohmann::json::array();
    for (const auto& handle : scene->AnswerLetters()->Letters()) {
        // A handle that gives null is skipped, so the array can be shorter than the row and its
        // index is not always the slot's position.
        if (const AnswerLetter* slot = handle.Get()) {
            slots.push_back({{"letter", LetterText(slot->Letter())},
                             {"required", LetterText(slot->ReqLetter())},
                             {"state", StateName(slot->LetterState())},
                             {"blocked", slot->Blocked()},
                             {"shown", slot->gameObject().ActiveSelf()},
                             {"bound", bound.ContainsKey(*slot)}});
        }
    }
    dump["slots"] = std::move(slots);
    auto pool = nlohmann::json::array();
    for (const auto& handle : scene->RandomLetters()->Letters()) {
        if (const RandomLetter* tile = handle.Get()) {
            pool.push_back({{"letter", LetterText(tile->Letter())},
                            {"blocked", tile->Blocked()},
                            {"bound", bound.ContainsValue(*tile)}});
        }
    }
    dump["pool"] = std::move(pool);
}

// The first shown slot without a tile, or none.
const AnswerLetter* NextFreeSlot(const GameSceneController& scene, const BoundLetters& bound) {
    for (const auto& handle : scene.AnswerLetters()->Letters()) {
        const AnswerLetter* slot = handle.Get();
        if (slot && slot->gameObject().ActiveSelf() && !bound.ContainsKey(*slot)) {
            return slot;
        }
    }
    return nullptr;
}

// A letter the judging takes for the required one: itself, or its look-alike.
bool CountsAs(char16_t letter, char16_t required) {
    constexpr char16_t Ze = u'\u0417';
    constexpr char16_t E = u'\u042D';
    // The pair counts both ways: a tile with Ze fits a slot that requires E, and the reverse.
    // Other letters match only themselves.
    return letter == required || (letter == Ze && required == E) || (letter == E && required == Ze);
}

// Taps the first free tile with the letter where a player would: at the middle of the tile.
// "?" stands for any letter that is wrong in the next free slot, so a script can play a near or
// a wrong answer whatever the pool holds.
bool TapLetter(const std::string& letter) {
    // A missing scene throws, while a letter that cannot be tapped returns false, so the caller
    // can tell the two apart.
    const GameSceneController* scene = TheGameScene();
    if (!scene || !scene->RandomLetters()) {
        throw std::runtime_error("the game scene is not loaded");
    }
    const std::u16string wanted = Utf8ToUtf16(letter);
    // Counted in UTF-16 units after the conversion: one Cyrillic letter is two bytes of UTF-8 but
    // one unit here, and passes. Empty text, two letters or a character outside the basic plane
    // are refused.
    if (wanted.size() != 1) {
        return false;
    }
    const BoundLetters bound = scene->BoundedLetters();
    const AnswerLetter* next = NextFreeSlot(*scene, bound);
    const bool anyWrong = wanted[0] == u'?';
    // With no free slot there is no required letter to differ from. This also keeps `next` from
    // being null where it is read below. A plain letter needs no free slot here.
    if (anyWrong && !next) {
        return false;
    }
    for (const auto& handle : scene->RandomLetters()->Letters()) {
        const RandomLetter* tile = handle.Get();
        // Bound tiles are passed over, so once the first of two equal tiles is bound, the next
        // call reaches the second.
        if (!tile || tile->Blocked() || bound.ContainsValue(*tile) ||
            !tile->gameObject().ActiveInHierarchy()) {
            continue;
        }
        // With Ze required and Ze, E and A in the pool, "?" passes over the first two and takes A.
        // A plain letter is compared exactly, without the look-alike.
        const bool fits =
            anyWrong ? !CountsAs(tile->Letter(), next->ReqLetter()) : tile->Letter() == wanted[0];
        if (!fits) {
            continue;
        }
        const engine::Rect rect = tile->gameObject().WorldRect();
        const engine::Vec2 centre{rect.x + rect.width / 2, rect.y + rect.height / 2};
        // The events are only queued: true means that a tap was sent, not that the tile is bound
        // already.
        engine::Input::QueuePointer(engine::PointerPhase::Down, centre);
        engine::Input::QueuePointer(engine::PointerPhase::Up, centre);
        return true;
    }
    return false;
}
}  // namespace

void RegisterGameSceneHooks() {
    ScriptHooks::AddDumpExtender(DumpGameScene);
    // The two extenders write different keys, so their order does not matter.
    ScriptHooks::AddDumpExtender(DumpPlay);
    ScriptHooks::SetLetterTapper(TapLetter);
}
