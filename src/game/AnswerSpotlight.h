#pragma once

#include "dialogs/IResultDialog.h"
#include "engine/Component.h"
#include "engine/Object.h"

namespace engine {
class GameObject;
}

// The dimmed backdrop of a result dialog with the answer left lit: the player reads the judged
// letters (their colours, the cross of a near answer's differing letter) and sees the coins
// leave them. The backdrop is three strips, above, across and below the rows of slots; all of
// them catch touches, only the outer two are dimmed.
class AnswerSpotlight : public engine::Component {
public:
    // Margin of the lit band around the slots.
    static constexpr float Margin = 0.08f;

    // The strips, children of the dialog's root, which covers the whole frame.
    void SetStrips(engine::GameObject* above, engine::GameObject* band, engine::GameObject* below);
    // Fits the lit band to the shown slots; with none, the whole frame is dimmed.
    void Light(const IResultDialog::AnswerLetters& letters);

private:
    engine::Handle<engine::GameObject> _above;
    engine::Handle<engine::GameObject> _band;
    engine::Handle<engine::GameObject> _below;
};
