/*
 * Moves a tile's letter between its home in the pool and an answer slot. AddLetterToAnswer starts
 * a flight whose end fills the slot, hides the flying text and calls the landed handler;
 * RemoveLetterFromAnswer empties the slot, shows the text again and sends it home. Both rely on
 * the home position, recorded once before the first flight, and on a Moving beside the text view.
 */
#include "game/RandomLetter.h"

#include <stdexcept>
#include <string>

#include "engine/GameObject.h"
#include "engine/Ui.h"
#include "game/AnswerFeedback.h"
#include "game/AnswerLetter.h"
#include "localization/Utf.h"
#include "widgets/Moving.h"

namespace {
// How faint a tile's face is drawn while its letter is in a slot, and once it is blocked.
constexpr float AwayFaceAlpha = 0.4f;
constexpr float BlockedFaceAlpha = 0.15f;

Moving& MovingOf(engine::TextView& text) {
    auto* moving = text.gameObject().GetComponent<Moving>();
    if (!moving) {
        throw std::logic_error("The letter of tile '" + text.gameObject().Path() +
                               "' cannot fly: it has no Moving.");
    }
    return *moving;
}
}  // namespace

void RandomLetter::SetViews(engine::TextView* text, engine::ImageView* underscore,
                            engine::ImageView* face) {
    _text = text;
    _underscore = underscore;
    _face = face;
}

void RandomLetter::SetLetter(char16_t letter) {
    _letter = letter;
    SetShownText(letter);
}

void RandomLetter::SetBlocked(bool blocked) {
    _blocked = blocked;
    if (blocked) {
        // Only the shown text is emptied: _letter keeps its value, so Letter() still returns it
        // for a blocked tile.
        SetShownText(0);
    }
    SetFaceAlpha(blocked ? BlockedFaceAlpha : 1.0f);
}

void RandomLetter::AddLetterToAnswer(float x, float y, AnswerLetter& answerLetter) {
    // Has to precede MoveTo: once the text has left, its position is no longer the home to return
    // to.
    RecordInitPosition();
    engine::TextView& text = *_text;
    SetFaceAlpha(AwayFaceAlpha);
    // Handles instead of references, because the tile or the slot may be destroyed before the
    // flight ends; the callback then does nothing.
    const engine::Handle<AnswerLetter> slot(&answerLetter);
    const engine::Handle<RandomLetter> self(this);
    MovingOf(text).MoveTo(x, y, AnimTime, [slot, self] {
        RandomLetter* tile = self.Get();
        AnswerLetter* target = slot.Get();
        if (!tile || !target) {
            return;
        }
        target->SetLetter(tile->_letter);
        answer_feedback::PopLetter(*target);
        if (auto* flying = tile->_text.Get()) {
            flying->gameObject().SetActive(false);
        }
        // Called last, so the handler finds the slot filled and the flying text already hidden.
        if (tile->_landedHandler) {
            tile->_landedHandler(*target);
        }
    });
}

void RandomLetter::RemoveLetterFromAnswer(AnswerLetter& answerText) {
    RecordInitPosition();
    answerText.SetLetter(0);
    // A tile blocked while its letter was away returns to the blocked faintness, not to full
    // opacity.
    SetFaceAlpha(_blocked ? BlockedFaceAlpha : 1.0f);
    engine::TextView& text = *_text;
    // A finished flight has switched the text off, so it is switched on again for the way home.
    text.gameObject().SetActive(true);
    MovingOf(text).MoveTo(_textInitPosition, AnimTime);
}

// Without a text view or a Moving the answer is false, where MovingOf would throw.
bool RandomLetter::InFlight() const {
    const auto* text = _text.Get();
    const auto* moving = text ? text->gameObject().GetComponent<Moving>() : nullptr;
    return moving && moving->InProgress();
}

void RandomLetter::Start() {
    RecordInitPosition();
}

void RandomLetter::RecordInitPosition() {
    // A tile tapped before its first frame has not started yet; its letter still stands home.
    if (!_initPositionRecorded && _text) {
        _textInitPosition = _text->gameObject().Position();
        _initPositionRecorded = true;
    }
}

void RandomLetter::SetFaceAlpha(float alpha) {
    if (auto* face = _face.Get()) {
        engine::Color color = face->GetColor();
        color.a = alpha;
        face->SetColor(color);
    }
}

void RandomLetter::SetShownText(char16_t letter) {
    if (auto* text = _text.Get()) {
        // Zero stands for no letter and is shown as an empty text, not converted as a character.
        text->SetText(letter == 0 ? std::string() : Utf16ToUtf8(std::u16string(1, letter)));
    }
}
