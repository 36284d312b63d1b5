#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Routine.h"
#include "localization/LocalizedText.h"

// A short message that hides itself after 2.5 seconds of game time. It is not a dialog: it
// makes no sound, never enters the dialog stack and the back key leaves it alone. Its text is
// the first LocalizedText among its descendants.
class Toast final : public engine::Component {
public:
    static constexpr float ShowSeconds = 2.5f;

    void Show(engine::GameObject& parentTransform, const std::string& textKey);
    void Show(engine::GameObject& parentTransform, const std::string& textKey,
              LocalizedText::FormatArgs objects);
    // Deactivates and destroys the toast at once; its waiting routine ends with it.
    void Hide();

    // The text on screen.
    std::string Text() const;

private:
    void Present(engine::GameObject& parentTransform);
    LocalizedText& LocalizedView() const;
    engine::Routine PostHide();
};
