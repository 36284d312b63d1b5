#pragma once

#include <functional>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Ui.h"

// The base of every dialog: a single-use copy of a template, configured, shown over the scene,
// then hidden, which destroys it. Start is the start hook: it runs before the first frame after
// the dialog was shown, so configuration always comes first.
//
// Keys: a shown dialog is modal, so the screen beneath hears no key while it is up (its backdrop
// does the same with touches). Enter or Space presses its default button; Escape goes on to the
// scene's back key, which closes the newest dialog.
class Dialog : public engine::Component, public engine::IKeyHandler {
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

    // The buttons Enter and Space press, set in the template: the first of them that shows and
    // takes clicks (a wrong answer's retry, or its next once the question was skipped).
    void SetDefaultButtons(std::vector<engine::Button*> buttons);
    engine::Button* DefaultButton() const;
    bool OnKey(const engine::KeyEvent& key) override;

protected:
    // Empties both handler lists; an override must call it.
    void OnDestroy() override;

private:
    static void PlayDialogSound();

    std::vector<DialogShownHandler> OnDialogShown;
    std::vector<DialogHiddenHandler> OnDialogHidden;
    std::vector<engine::Handle<engine::Button>> _defaultButtons;
    bool _visible = false;
};
