/*
 * Opens dialogs and toasts by copying named templates, and tracks the open dialogs. An opening
 * goes through OpenCopy, which copies, configures and then calls ShowDialog; that attaches the
 * container's own delegates, and through them the dialog enters the stack when shown and leaves it
 * when hidden. Toasts take a separate path through PresentToast and never enter the stack. Scene
 * objects are held by handle, because a scene change can destroy them without Hide; the stack is
 * therefore swept of dead entries before it is read.
 */
#include "dialogs/DialogContainer.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <stdexcept>
#include <typeinfo>

#include "data/PrefsHelper.h"
#include "dialogs/Dialog.h"
#include "dialogs/OneButtonDialog.h"
#include "dialogs/SettingsDialog.h"
#include "dialogs/Toast.h"
#include "dialogs/TwoButtonsDialog.h"
#include "engine/Canvas.h"
#include "engine/Engine.h"
#include "model/Constants.h"

namespace {
std::string ClassName(const Dialog& dialog) {
    const char* mangled = typeid(dialog).name();
    int status = 0;
    // __cxa_demangle allocates its result with malloc, hence std::free as the deleter. If it
    // fails, the mangled name is returned.
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    return status == 0 && demangled ? demangled.get() : mangled;
}

std::logic_error Missing(const std::string& what) {
    return std::logic_error("[DialogContainer] " + what);
}

// The first UI canvas of the loaded scenes.
engine::GameObject* FindCanvas() {
    auto* canvas = engine::Engine::Current().FindObjectOfType<engine::Canvas>();
    return canvas ? &canvas->gameObject() : nullptr;
}
}  // namespace

// ---------------------------------------------------------------- templates

namespace {
// The kinds the container's own operations open.
constexpr const char* SettingsKind = "SettingsDialog";
constexpr const char* RateKind = "RateDialog";
constexpr const char* TwoButtonsKind = "TwoButtonsDialog";
constexpr const char* OneButtonKind = "OneButtonDialog";
constexpr const char* ToastKind = "Toast";
constexpr const char* WrongAnswerKind = "WrongResultDialog";
constexpr const char* NormAnswerKind = "NormResultDialog";
constexpr const char* RightAnswerKind = "RightResultDialog";
}  // namespace

void DialogContainer::SetTemplate(engine::GameObject& templateObject) {
    // The handle does not keep the template alive; it has to go on existing for as long as its
    // kind is to be opened.
    _templates[templateObject.Name()] = &templateObject;
}

bool DialogContainer::HasTemplate(const std::string& kind) const {
    const auto it = _templates.find(kind);
    // A kind whose template object has since gone still has its key here but counts as not set.
    return it != _templates.end() && it->second;
}

// ---------------------------------------------------------------- life

DialogContainer* DialogContainer::Find() {
    return engine::Engine::Exists() ? engine::Engine::Current().FindObjectOfType<DialogContainer>()
                                    : nullptr;
}

void DialogContainer::Awake() {
    _containerTransform = FindCanvas();
    // The listener holds a handle instead of this, so a call that comes after the container is
    // gone does nothing. OnDestroy needs the returned token to unregister it.
    _sceneChangedListener = engine::Engine::Current().AddSceneChangedListener(
        [self = engine::Handle<DialogContainer>(this)](const std::string& previous,
                                                       const std::string& current) {
            if (DialogContainer* container = self.Get()) {
                container->OnSceneChanged(previous, current);
            }
        });
}

void DialogContainer::OnDestroy() {
    engine::Engine::Current().RemoveSceneChangedListener(_sceneChangedListener);
}

void DialogContainer::OnSceneChanged(const std::string& /*previous*/,
                                     const std::string& /*current*/) {
    // The canvas is looked up before the sweep, because the sweep may notify count handlers, and
    // one that opens a dialog then needs the new scene's canvas.
    _containerTransform = FindCanvas();
    // What lay on the old scene's canvas went with it.
    DropDeadDialogs();
    if (const engine::GameObject* toast = _currentToast.Get();
        !toast || toast->IsDestroyPending()) {
        _currentToast.Reset();
    }
}

engine::GameObject& DialogContainer::Canvas() {
    // Searches again whenever the handle is empty, so a canvas that appeared after Awake, or
    // replaced a destroyed one, is still found.
    if (!_containerTransform) {
        _containerTransform = FindCanvas();
    }
    engine::GameObject* canvas = _containerTransform.Get();
    if (!canvas) {
        throw Missing("no UI canvas in the loaded scenes");
    }
    return *canvas;
}

// ---------------------------------------------------------------- the stack

void DialogContainer::DropDeadDialogs() {
    const std::size_t before = _activeDialogs.size();
    std::erase_if(_activeDialogs, [](const engine::Handle<engine::GameObject>& dialog) {
        // An object waiting for its destruction still has a live handle until the end of the
        // frame, but it already counts as closed.
        return !dialog || dialog->IsDestroyPending();
    });
    // Handlers hear of a sweep only if it removed something; without this test every
    // HasActiveDialog call would notify them.
    if (_activeDialogs.size() != before) {
        NotifyCountChange();
    }
}

bool DialogContainer::HasActiveDialog() {
    DropDeadDialogs();
    return !_activeDialogs.empty();
}

void DialogContainer::PopDialog() {
    // The sweep comes first so that back() below is a live object and a dead entry does not take
    // the place of the newest open dialog.
    DropDeadDialogs();
    if (_activeDialogs.empty()) {
        throw Missing("PopDialog : no dialog is open");
    }
    engine::GameObject& top = *_activeDialogs.back();
    Dialog* dialog = top.GetComponent<Dialog>();
    if (!dialog) {
        throw Missing("PopDialog : " + top.Path() + " is not a dialog");
    }
    // The entry is not erased here: Hide calls the delegate added in ShowDialog, and
    // OnDialogHidden removes it.
    dialog->Hide();
}

int DialogContainer::AddActiveDialogsCountChangeHandler(
    ActiveDialogsCountChangeHandler countChangeHandler) {
    // Tokens count up from 1 and are not handed out again after a removal. They are also the map's
    // keys, so handlers run in the order they were added.
    const int token = _nextHandlerToken++;
    _countChangeHandler.emplace(token, std::move(countChangeHandler));
    return token;
}

void DialogContainer::RemoveActiveDialogsCountChangeHandler(int token) {
    _countChangeHandler.erase(token);
}

void DialogContainer::NotifyCountChange() {
    const int count = static_cast<int>(_activeDialogs.size());
    // Iterates over a copy so that a handler may add or remove handlers, itself included. One
    // removed during the round is still called in that round.
    const auto handlers = _countChangeHandler;
    for (const auto& [token, handler] : handlers) {
        if (handler) {
            handler(count);
        }
    }
}

void DialogContainer::OnDialogShown(engine::GameObject& dialog) {
    _activeDialogs.emplace_back(&dialog);
    NotifyCountChange();
}

void DialogContainer::OnDialogHidden(engine::GameObject& dialog) {
    // Searches the whole stack, since a dialog other than the newest can be hidden. The handle
    // still resolves here because Hide calls its handlers before it destroys the object.
    const auto it = std::find_if(
        _activeDialogs.begin(), _activeDialogs.end(),
        [&](const engine::Handle<engine::GameObject>& entry) { return entry.Get() == &dialog; });
    if (it != _activeDialogs.end()) {
        _activeDialogs.erase(it);
    }
    NotifyCountChange();
}

std::vector<Dialog*> DialogContainer::ActiveDialogs() {
    // After the sweep each entry is live, so the loop can dereference it without a test.
    DropDeadDialogs();
    std::vector<Dialog*> dialogs;
    for (const auto& entry : _activeDialogs) {
        if (Dialog* dialog = entry->GetComponent<Dialog>()) {
            dialogs.push_back(dialog);
        }
    }
    return dialogs;
}

std::vector<std::string> DialogContainer::ActiveDialogNames() {
    std::vector<std::string> names;
    for (const Dialog* dialog : ActiveDialogs()) {
        names.push_back(ClassName(*dialog));
    }
    return names;
}

// ---------------------------------------------------------------- opening

engine::GameObject& DialogContainer::Copy(const std::string& kind) {
    const auto it = _templates.find(kind);
    const engine::GameObject* source = it == _templates.end() ? nullptr : it->second.Get();
    // Thrown before anything is instantiated, so a missing template leaves no copy behind.
    if (!source) {
        throw Missing("the scene sets no " + kind + " template");
    }
    // At the top level until Show attaches it to the canvas; a copy of an inactive template
    // stays inactive, so nothing of it runs before it is configured.
    engine::GameObject& copy = engine::Instantiate(*source, nullptr);
    // Covers a template that is itself active: its copy is switched off here and waits for Show to
    // activate it.
    copy.SetActive(false);
    return copy;
}

void DialogContainer::OpenCopy(const std::string& kind,
                               const std::function<void(engine::GameObject& copy)>& configure) {
    engine::GameObject& copy = Copy(kind);
    // Lets the catch block tell whether the copy still exists, since configure or a shown handler
    // may have destroyed it.
    const engine::Handle<engine::GameObject> made(&copy);
    Dialog* dialog = copy.GetComponent<Dialog>();
    try {
        if (!dialog) {
            throw Missing("the " + kind + " template is not a dialog");
        }
        configure(copy);
        ShowDialog(*dialog);
    } catch (...) {
        // The handle is tested first because dialog points into the copy. A dialog that became
        // visible before the error is kept: Show sets the flag before it runs the handlers, so the
        // player may already have it on screen. One that failed earlier, say in configure, is
        // destroyed.
        if (made && !(dialog && dialog->Visible())) {
            engine::Destroy(copy);
        }
        throw;
    }
}

void DialogContainer::ShowDialog(Dialog& dialog) {
    // Resolved before the delegates are added, so a missing canvas throws while the dialog is
    // still untouched and OpenCopy can discard it.
    engine::GameObject& canvas = Canvas();
    const engine::Handle<DialogContainer> self(this);
    // Added after configure has run, so shown handlers set by configure are called before the
    // dialog is on the stack. The handle covers a dialog that outlives the container.
    dialog.AddShownDelegate([self](engine::GameObject& shown) {
        if (DialogContainer* container = self.Get()) {
            container->OnDialogShown(shown);
        }
    });
    dialog.AddHiddenDelegate([self](engine::GameObject& hidden) {
        if (DialogContainer* container = self.Get()) {
            container->OnDialogHidden(hidden);
        }
    });
    dialog.Show(canvas);
}

void DialogContainer::OpenOneButtonDialog(const std::string& titleKey,
                                          const std::string& messageKey, Handler handler) {
    Open<OneButtonDialog>(OneButtonKind, [&](OneButtonDialog& dialog) {
        // Moving out of the captured handler is sound because OpenCopy calls configure once at
        // most, and before this method returns.
        dialog.SetTitle(titleKey).SetMessage(messageKey).SetPositiveHandler(std::move(handler));
    });
}

void DialogContainer::OpenTwoButtonsDialog(const std::string& titleKey,
                                           const std::string& messageKey, Handler positiveHandler,
                                           Handler negativeHandler) {
    Open<TwoButtonsDialog>(TwoButtonsKind, [&](TwoButtonsDialog& dialog) {
        dialog.SetTitle(titleKey)
            .SetMessage(messageKey)
            .SetPositiveHandler(std::move(positiveHandler))
            .SetNegativeHandler(std::move(negativeHandler));
    });
}

void DialogContainer::OpenTwoButtonsDialog(const std::string& titleKey, FormatArgs titleArgs,
                                           const std::string& messageKey, FormatArgs messageArgs,
                                           Handler positiveHandler, Handler negativeHandler) {
    Open<TwoButtonsDialog>(TwoButtonsKind, [&](TwoButtonsDialog& dialog) {
        dialog.SetTitle(titleKey, std::move(titleArgs))
            .SetMessage(messageKey, std::move(messageArgs))
            .SetPositiveHandler(std::move(positiveHandler))
            .SetNegativeHandler(std::move(negativeHandler));
    });
}

void DialogContainer::OpenSettings() {
    Open<SettingsDialog>(SettingsKind, [](SettingsDialog&) {});
}

void DialogContainer::OpenRateDialog() {
    Open<Dialog>(RateKind, [](Dialog&) {});
    // Written only after Open has returned: if opening throws, the preference stays as it was and
    // a later OpenRateDialogIfNeeded tries again.
    PrefsHelper::SetInt(Constants::PrefRated, 1);
}

void DialogContainer::OpenRateDialogIfNeeded() {
    if (PrefsHelper::GetInt(Constants::PrefRated, 0) <= 0) {
        OpenRateDialog();
    }
}

void DialogContainer::OpenRateDialogForced() {
    // Skips the test of the preference but still sets it, so a forced showing also stops later
    // automatic ones.
    OpenRateDialog();
}

void DialogContainer::OpenResultDialog(const std::string& kind, std::shared_ptr<IGame> game,
                                       int prevMoney, int updatedMoney,
                                       const IResultDialog::AnswerLetters& answerLetters) {
    // The template must offer two things: an IResultDialog, which Open looks up for the setup, and
    // a Dialog, which OpenCopy requires in order to show it.
    Open<IResultDialog>(kind, [&](IResultDialog& dialog) {
        dialog.Setup(std::move(game), prevMoney, updatedMoney, answerLetters);
    });
}

void DialogContainer::OpenWrongAnswerDialog(std::shared_ptr<IGame> game, int prevMoney,
                                            int updatedMoney,
                                            const IResultDialog::AnswerLetters& answerLetters) {
    OpenResultDialog(WrongAnswerKind, std::move(game), prevMoney, updatedMoney, answerLetters);
}

void DialogContainer::OpenNormAnswerDialog(std::shared_ptr<IGame> game, int prevMoney,
                                           int updatedMoney,
                                           const IResultDialog::AnswerLetters& answerLetters) {
    OpenResultDialog(NormAnswerKind, std::move(game), prevMoney, updatedMoney, answerLetters);
}

void DialogContainer::OpenRightAnswerDialog(std::shared_ptr<IGame> game, int prevMoney,
                                            int updatedMoney,
                                            const IResultDialog::AnswerLetters& answerLetters) {
    OpenResultDialog(RightAnswerKind, std::move(game), prevMoney, updatedMoney, answerLetters);
}

// ---------------------------------------------------------------- toasts

void DialogContainer::ShowToast(const std::string& textKey) {
    // nullopt is not the same as an empty argument list: it selects the Toast::Show overload that
    // takes no arguments.
    PresentToast(textKey, std::nullopt);
}

void DialogContainer::ShowToast(const std::string& textKey, FormatArgs objects) {
    PresentToast(textKey, std::move(objects));
}

void DialogContainer::PresentToast(const std::string& textKey, std::optional<FormatArgs> objects) {
    if (engine::GameObject* old = _currentToast.Get()) {
        if (auto* toast = old->GetComponent<Toast>()) {
            toast->Hide();
        }
    }
    // Forgotten before the copy is made, so if the toast template is missing the old toast is gone
    // and none is recorded.
    _currentToast.Reset();
    engine::GameObject& copy = Copy(ToastKind);
    try {
        auto* toast = copy.GetComponent<Toast>();
        if (!toast) {
            throw Missing("the toast template is not a toast");
        }
        engine::GameObject& canvas = Canvas();
        // Recorded before Show; the catch block below clears it again if Show throws.
        _currentToast = &copy;
        if (objects) {
            toast->Show(canvas, textKey, std::move(*objects));
        } else {
            toast->Show(canvas, textKey);
        }
    } catch (...) {
        _currentToast.Reset();
        // Destruction waits for the end of the frame, so the copy is switched off now to keep a
        // half-prepared toast from being seen.
        copy.SetActive(false);
        engine::Destroy(copy);
        throw;
    }
}

std::optional<std::string> DialogContainer::ToastText() const {
    const engine::GameObject* object = _currentToast.Get();
    // A toast being destroyed or switched off may still have a live handle, so all three states
    // are tested before its text is reported.
    if (!object || object->IsDestroyPending() || !object->ActiveInHierarchy()) {
        return std::nullopt;
    }
    const auto* toast = object->GetComponent<Toast>();
    return toast ? std::optional<std::string>(toast->Text()) : std::nullopt;
}
