/*
 * Keeps a slot's letter and judged state, and pushes them to the views the scene supplied. A
 * letter goes straight to the text, while a change of state or opened colour passes through
 * UpdateState, which sets colours and marks afresh from the stored fields. Views are held by
 * handle, and one that is missing is skipped.
 */
#include "game/AnswerLetter.h"

#include <stdexcept>
#include <string>

#include "engine/GameObject.h"
#include "engine/Ui.h"
#include "localization/Utf.h"

void AnswerLetter::SetViews(engine::TextView* text, engine::ImageView* underscoreImage,
                            engine::GameObject* crossedImage,
                            const std::vector<engine::GameObject*>& wrongMarks) {
    _text = text;
    _underscoreImage = underscoreImage;
    _crossedImage = crossedImage;
    _wrongMarks.assign(wrongMarks.begin(), wrongMarks.end());
}

void AnswerLetter::SetLetter(char16_t letter) {
    _letter = letter;
    if (auto* text = _text.Get()) {
        // Code 0 must become an empty string, not a string holding a NUL character.
        text->SetText(letter == 0 ? std::string() : Utf16ToUtf8(std::u16string(1, letter)));
    }
}

void AnswerLetter::SetLetterState(State state) {
    _state = state;
    UpdateState();
}

void AnswerLetter::SetOpenedColor(engine::Color color) {
    _openedColor = color;
    UpdateState();
}

// Brings the views in line with the stored state, since SetViews itself does not touch their look.
void AnswerLetter::Start() {
    UpdateState();
}

// Sets both the shown and the hidden case of each mark, so going from Wrong back to Default also
// hides the marks.
void AnswerLetter::UpdateState() {
    const engine::Color color = GetColor(_state);
    if (auto* text = _text.Get()) {
        text->SetColor(TextColor());
    }
    if (auto* underscore = _underscoreImage.Get()) {
        // Takes the state's colour even when the letter shows its opened one, so a hint never
        // tints the underscore.
        underscore->SetColor(color);
    }
    if (auto* cross = _crossedImage.Get()) {
        cross->SetActive(_state == State::NormWrong);
    }
    for (const auto& handle : _wrongMarks) {
        if (auto* mark = handle.Get()) {
            mark->SetActive(_state == State::Wrong);
        }
    }
}

engine::Color AnswerLetter::TextColor() const {
    // Any state but Default overrides the opened colour without erasing it, so it returns once the
    // state is Default again.
    return _state == State::Default && _openedColor ? *_openedColor : GetColor(_state);
}

engine::Color AnswerLetter::GetColor(State state) {
    static const engine::Color White{1.0f, 1.0f, 1.0f, 1.0f};
    static const engine::Color WrongColor{168.0f / 255.0f, 7.0f / 255.0f, 59.0f / 255.0f, 1.0f};
    static const engine::Color RightColor{1.0f, 217.0f / 255.0f, 0.0f, 1.0f};
    switch (state) {
        case State::Default:
        case State::NormRight:
        case State::NormWrong:
            return White;
        case State::Wrong:
            return WrongColor;
        case State::Right:
            return RightColor;
    }
    // Reached only by a value outside the enum, such as one cast from an integer.
    throw std::out_of_range("No color found for state : '" +
                            std::to_string(static_cast<std::int32_t>(state)) + "'");
}
