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

namespace {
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

std::string LetterText(char16_t letter) {
    return letter == 0 ? std::string() : Utf16ToUtf8(std::u16string(1, letter));
}

GameSceneController* TheGameScene() {
    return engine::Engine::Exists()
               ? engine::Engine::Current().FindObjectOfType<GameSceneController>()
               : nullptr;
}

void DumpGameScene(nlohmann::json& dump) {
    try {
        dump["money"] = MoneyHelper::GetMoney();
    } catch (const std::exception&) {
        dump["money"] =
            nullptr;  // a tampered balance reads as nothing rather than breaking the dump
    }
    const GameSceneController* scene = TheGameScene();
    if (!scene || !scene->CurrentQuestion() || !scene->AnswerLetters() || !scene->RandomLetters()) {
        return;
    }
    const Question& question = *scene->CurrentQuestion();
    auto words = nlohmann::json::array();
    for (const auto& word : scene->LocalizedWords()) {
        words.push_back(Utf16ToUtf8(word));
    }
    dump["question"] = {{"number", scene->Game()->GetQuestionNumber()},
                        {"name", question.Name()},
                        {"type", std::string(QuestionTypeName(question.Type()))},
                        {"words", std::move(words)}};
    const BoundLetters bound = scene->BoundedLetters();
    auto slots = nlohmann::json::array();
    for (const auto& handle : scene->AnswerLetters()->Letters()) {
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

// Taps the first free tile with the letter where a player would: at the middle of the tile.
bool TapLetter(const std::string& letter) {
    const GameSceneController* scene = TheGameScene();
    if (!scene || !scene->RandomLetters()) {
        throw std::runtime_error("the game scene is not loaded");
    }
    const std::u16string wanted = Utf8ToUtf16(letter);
    if (wanted.size() != 1) {
        return false;
    }
    const BoundLetters bound = scene->BoundedLetters();
    for (const auto& handle : scene->RandomLetters()->Letters()) {
        const RandomLetter* tile = handle.Get();
        if (!tile || tile->Letter() != wanted[0] || tile->Blocked() || bound.ContainsValue(*tile) ||
            !tile->gameObject().ActiveInHierarchy()) {
            continue;
        }
        const engine::Rect rect = tile->gameObject().WorldRect();
        const engine::Vec2 centre{rect.x + rect.width / 2, rect.y + rect.height / 2};
        engine::Input::QueuePointer(engine::PointerPhase::Down, centre);
        engine::Input::QueuePointer(engine::PointerPhase::Up, centre);
        return true;
    }
    return false;
}
}  // namespace

void RegisterGameSceneHooks() {
    static const bool registered = [] {
        ScriptHooks::AddDumpExtender(DumpGameScene);
        return true;
    }();
    (void)registered;
    ScriptHooks::SetLetterTapper(TapLetter);
}
