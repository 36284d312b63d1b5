/*
 * Keeps one boolean and mirrors it in a picture and a text. Clicks and calls from code both go
 * through SetChecked, which stores the state, updates the views, logs and only then raises the
 * event, so listeners find the button already changed. The setters for views, sprites and text
 * keys merely store their values, which appear at the next update.
 */
#include "dialogs/ToggleImageTextButton.h"

#include "engine/Log.h"
#include "localization/LocalizedText.h"

namespace {
const char* BoolText(bool value) {
    return value ? "True" : "False";
}
}  // namespace

int ToggleImageTextButton::CheckChange::AddListener(Listener listener) {
    // Tokens count up from 1 and are not reused after a removal. The map is sorted by token, which
    // gives Invoke its order of adding.
    const int token = _nextToken++;
    _listeners.emplace(token, std::move(listener));
    return token;
}

// An unknown token removes nothing. A listener removed during an Invoke is still called in that
// round, which runs over a copy.
void ToggleImageTextButton::CheckChange::RemoveListener(int token) {
    _listeners.erase(token);
}

void ToggleImageTextButton::CheckChange::Invoke(bool checked) const {
    // A listener may add or remove listeners: walk the list as it stood.
    const auto listeners = _listeners;
    for (const auto& [token, listener] : listeners) {
        // Calling an empty std::function would throw and cut off the listeners after it.
        if (listener) {
            listener(checked);
        }
    }
}

void ToggleImageTextButton::SetViews(engine::ImageView& image, LocalizedText& text) {
    _image = &image;
    _text = &text;
}

void ToggleImageTextButton::SetSprites(engine::SpritePtr checkedSprite,
                                       engine::SpritePtr uncheckedSprite) {
    _checkedSprite = std::move(checkedSprite);
    _uncheckedSprite = std::move(uncheckedSprite);
}

void ToggleImageTextButton::SetTextKeys(std::string textKeyChecked, std::string textKeyUnchecked) {
    _textKeyChecked = std::move(textKeyChecked);
    _textKeyUnchecked = std::move(textKeyUnchecked);
}

void ToggleImageTextButton::SetChecked(bool value) {
    _checked = value;
    UpdateState();
    engine::Debug::Log(std::string("[ToggleImageTextButton] Checked= ") + BoolText(value));
    _checkChange.Invoke(value);
}

void ToggleImageTextButton::OnPointerClick(const engine::PointerEventData& /*data*/) {
    SetChecked(!_checked);
    // A listener may have redrawn the views (a language switch): the state has the last word.
    UpdateState();
}

void ToggleImageTextButton::UpdateState() {
    if (engine::ImageView* image = _image.Get()) {
        image->SetSprite(_checked ? _checkedSprite : _uncheckedSprite);
    }
    if (LocalizedText* text = _text.Get()) {
        text->SetText(_checked ? _textKeyChecked : _textKeyUnchecked);
    }
}
