#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/IDialogContainer.h"
#include "dialogs/IResultDialog.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "localization/LocalizedText.h"

class Dialog;
class IGame;

// The one place that makes the scene's dialogs from their templates, keeps the open ones in
// showing order (the dialog stack the back key works on) and shows toasts. Every dialog and
// toast is put under the scene's UI canvas. Any component reaches it with Find().
class DialogContainer final : public engine::Component, public IDialogContainer {
public:
    // Told the new number of open dialogs after every change.
    using ActiveDialogsCountChangeHandler = std::function<void(int count)>;
    using FormatArgs = LocalizedText::FormatArgs;

    // --- the templates, set in the scene: one for each kind of dialog it opens, named by the
    // kind (the template object's name, which is its class's: "OneButtonDialog", "Toast",
    // "WrongResultDialog"). Setting a kind again replaces its template. Opening a kind whose
    // template is not set fails with std::logic_error and changes nothing.
    void SetTemplate(engine::GameObject& templateObject);
    bool HasTemplate(const std::string& kind) const;

    // --- the stack
    bool HasActiveDialog() override;
    // Hides the newest open dialog; std::logic_error when none is open.
    void PopDialog() override;
    // Returns the token that removes the handler again.
    int AddActiveDialogsCountChangeHandler(ActiveDialogsCountChangeHandler countChangeHandler);
    void RemoveActiveDialogsCountChangeHandler(int token);
    // The container's own handlers, attached to every dialog it shows.
    void OnDialogShown(engine::GameObject& dialog);
    void OnDialogHidden(engine::GameObject& dialog);

    // --- dialogs: each opening makes a new copy, configures it, then shows it
    void OpenOneButtonDialog(const std::string& titleKey, const std::string& messageKey,
                             Handler handler) override;
    void OpenTwoButtonsDialog(const std::string& titleKey, const std::string& messageKey,
                              Handler positiveHandler, Handler negativeHandler);
    void OpenTwoButtonsDialog(const std::string& titleKey, FormatArgs titleArgs,
                              const std::string& messageKey, FormatArgs messageArgs,
                              Handler positiveHandler, Handler negativeHandler);
    void OpenSettings() override;
    // Once ever: the preference "rated" is set as the dialog opens, whatever the player does.
    void OpenRateDialogIfNeeded() override;
    void OpenRateDialogForced();
    void OpenWrongAnswerDialog(std::shared_ptr<IGame> game, int prevMoney, int updatedMoney,
                               const IResultDialog::AnswerLetters& answerLetters);
    void OpenNormAnswerDialog(std::shared_ptr<IGame> game, int prevMoney, int updatedMoney,
                              const IResultDialog::AnswerLetters& answerLetters);
    void OpenRightAnswerDialog(std::shared_ptr<IGame> game, int prevMoney, int updatedMoney,
                               const IResultDialog::AnswerLetters& answerLetters);

    // --- any kind: a fresh copy of the kind's template, its T component set up by
    // `configure`, then shown (each Open… above is this with its kind's setup). A kind of
    // dialog of its own opens this way and needs nothing here. A failure takes the copy away.
    template <class T>
    void Open(const std::string& kind, const std::function<void(T&)>& configure) {
        OpenCopy(kind, [&](engine::GameObject& copy) {
            T* target = copy.GetComponent<T>();
            if (!target) {
                throw std::logic_error("[DialogContainer] the " + kind +
                                       " template lacks the component it is opened as");
            }
            configure(*target);
        });
    }

    // --- toasts: one at a time; a new one replaces the old at once
    void ShowToast(const std::string& textKey) override;
    void ShowToast(const std::string& textKey, FormatArgs objects);

    // --- reading the state (the back key, tests, the headless runner)
    // The open dialogs, oldest first.
    std::vector<Dialog*> ActiveDialogs();
    // Their class names, oldest first, e.g. "TwoButtonsDialog".
    std::vector<std::string> ActiveDialogNames();
    // The text of the toast on screen, if one is.
    std::optional<std::string> ToastText() const;
    engine::GameObject* ContainerTransform() const { return _containerTransform.Get(); }

    // The container of the loaded scenes, if any.
    static DialogContainer* Find();

protected:
    // Finds the canvas and follows changes of the active scene.
    void Awake() override;
    void OnDestroy() override;

private:
    // A fresh, still hidden copy of a kind's template.
    engine::GameObject& Copy(const std::string& kind);
    // Copies the kind's template, lets `configure` set the copy up and shows it; a failure
    // takes the copy away again.
    void OpenCopy(const std::string& kind,
                  const std::function<void(engine::GameObject& copy)>& configure);
    void OpenResultDialog(const std::string& kind, std::shared_ptr<IGame> game, int prevMoney,
                          int updatedMoney, const IResultDialog::AnswerLetters& answerLetters);
    void OpenRateDialog();
    void ShowDialog(Dialog& dialog);
    void PresentToast(const std::string& textKey, std::optional<FormatArgs> objects);
    void OnSceneChanged(const std::string& previous, const std::string& current);
    engine::GameObject& Canvas();
    // Dialogs destroyed without hiding (with their scene) leave the stack.
    void DropDeadDialogs();
    void NotifyCountChange();

    std::map<std::string, engine::Handle<engine::GameObject>, std::less<>> _templates;
    std::vector<engine::Handle<engine::GameObject>> _activeDialogs;
    engine::Handle<engine::GameObject> _containerTransform;
    std::map<int, ActiveDialogsCountChangeHandler> _countChangeHandler;
    int _nextHandlerToken = 1;
    engine::Handle<engine::GameObject> _currentToast;
    int _sceneChangedListener = 0;
};
