#pragma once

#include <functional>
#include <map>
#include <string>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Sprite.h"
#include "engine/Ui.h"

class LocalizedText;

// A two-state button: a click flips its state, the picture and the text follow it, and every
// set of the state is announced, also one that does not change it (so a dialog that sets the
// state it found makes the owner apply it once more). Until the first set it shows what the
// template shows.
class ToggleImageTextButton final : public engine::Component, public engine::IPointerClickHandler {
public:
    // The event raised with the new state; code and the scene add listeners to it.
    class CheckChange {
    public:
        using Listener = std::function<void(bool checked)>;

        // Returns the token that removes the listener again.
        int AddListener(Listener listener);
        void RemoveListener(int token);
        // Calls the listeners in the order they were added, as listed when the call starts.
        void Invoke(bool checked) const;
        std::size_t ListenerCount() const { return _listeners.size(); }

    private:
        std::map<int, Listener> _listeners;
        int _nextToken = 1;
    };

    // --- set in the scene
    void SetViews(engine::ImageView& image, LocalizedText& text);
    void SetSprites(engine::SpritePtr checkedSprite, engine::SpritePtr uncheckedSprite);
    void SetTextKeys(std::string textKeyChecked, std::string textKeyUnchecked);

    CheckChange& OnCheckChange() { return _checkChange; }

    bool Checked() const { return _checked; }
    // Shows the state, logs it and raises the event, whatever the state was before.
    void SetChecked(bool value);

    // The click flips the state.
    void OnPointerClick(const engine::PointerEventData& data) override;

private:
    void UpdateState();

    engine::Handle<engine::ImageView> _image;
    engine::Handle<LocalizedText> _text;
    engine::SpritePtr _checkedSprite;
    engine::SpritePtr _uncheckedSprite;
    std::string _textKeyChecked;
    std::string _textKeyUnchecked;
    CheckChange _checkChange;
    bool _checked = false;
};
