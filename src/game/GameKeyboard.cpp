/*
 * Turns key events into taps on the game scene. Typed text is decoded one code point at a time,
 * upper-cased and matched to a free pool tile, while Backspace looks for the newest binding that
 * is not blocked. Neither path touches the bindings itself: the tap leads to the scene
 * controller's own click handling, which adds or removes them.
 */
#include "game/GameKeyboard.h"

#include <cstdint>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "game/AnswerLetter.h"
#include "game/BoundLetters.h"
#include "game/GameSceneController.h"
#include "game/RandomLetter.h"
#include "game/RandomLettersController.h"
#include "localization/Utf.h"

namespace {
void TapMiddleOf(const engine::GameObject& object) {
    const engine::Rect r = object.WorldRect();
    engine::Engine::Current().TapAt({r.x + r.width / 2, r.y + r.height / 2});
}
}  // namespace

bool GameKeyboard::OnKey(const engine::KeyEvent& key) {
    if (key.phase == engine::KeyPhase::Text) {
        // The text is UTF-8 and one event may carry several letters; DecodeUtf8 moves p forward,
        // which is what ends the loop.
        const auto* p = reinterpret_cast<const std::uint8_t*>(key.text.data());
        const auto* end = p + key.text.size();
        while (p < end) {
            TypeLetter(UpperCaseLetter(DecodeUtf8(p, end)));
        }
        // Text counts as handled even when no tile carried the letter.
        return true;
    }
    if (key.phase == engine::KeyPhase::Down && key.key == engine::Key::Backspace) {
        SendLastLetterHome();
        return true;
    }
    return false;
}

const GameSceneController* GameKeyboard::Controller() const {
    return GetComponent<GameSceneController>();
}

void GameKeyboard::TypeLetter(char32_t letter) {
    const GameSceneController* scene = Controller();
    // Pool letters are single UTF-16 code units.
    if (!scene || !scene->RandomLetters() || letter > 0xFFFF) {
        return;
    }
    // Looked up per letter: the tap before has bound its tile.
    const BoundLetters bound = scene->BoundedLetters();
    for (const auto& handle : scene->RandomLetters()->Letters()) {
        const RandomLetter* tile = handle.Get();
        if (tile && tile->Letter() == static_cast<char16_t>(letter) && !tile->Blocked() &&
            !bound.ContainsValue(*tile) && tile->gameObject().ActiveInHierarchy()) {
            TapMiddleOf(tile->gameObject());
            return;
        }
    }
}

void GameKeyboard::SendLastLetterHome() {
    const GameSceneController* scene = Controller();
    if (!scene) {
        return;
    }
    // The bindings keep the order the letters were placed in; a hint's letters are blocked.
    const AnswerLetter* last = nullptr;
    // There is no break, so the last match wins: with bindings A, B and C in that order and C
    // blocked by a hint, B is tapped.
    for (const auto& [slot, tile] : scene->BoundedLetters()) {
        const AnswerLetter* answerLetter = slot.Get();
        if (answerLetter && !answerLetter->Blocked()) {
            last = answerLetter;
        }
    }
    if (last) {
        TapMiddleOf(last->gameObject());
    }
}
