#pragma once

#include <functional>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"

// The base of every dialog: a single-use copy of a template, configured, shown over the scene,
// then hidden, which destroys it. Start is the start hook: it runs before the first frame after
// the dialog was shown, so configuration always comes first.
class Dialog : public engine::Component {
public:
    // `dialog` is the dialog's object, not the component.
    using DialogShownHandler = std::function<void(engine::GameObject& dialog)>;
    using DialogHiddenHandler = std::function<void(engine::GameObject& dialog)>;

    static constexpr float SoundVolume = 0.5f;

    // Attaches the dialog under `parentTransform` keeping its world placement, activates it and
    // tells the shown handlers. Nothing when it is already showing.
    virtual void Show(engine::GameObject& parentTransform);
    // Deactivates the dialog, tells the hidden handlers and destroys it at the end of the
    // frame. Nothing when it is not showing.
    virtual void Hide();
    bool Visible() const { return _visible; }

    Dialog& AddShownDelegate(DialogShownHandler onDialogShown);
    Dialog& AddHiddenDelegate(DialogHiddenHandler onDialogHidden);

protected:
    // Empties both handler lists; an override must call it.
    void OnDestroy() override;

private:
    static void PlayDialogSound();

    std::vector<DialogShownHandler> OnDialogShown;
    std::vector<DialogHiddenHandler> OnDialogHidden;
    bool _visible = false;
};
