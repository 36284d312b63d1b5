/*
 * Turns the hint buttons, the open-word offer and the top result dialog into JSON for the script
 * dump. DumpPlay takes hints and timers from the game scene, while the result comes from the
 * dialog container, where open dialogs are listed. The helpers accept null pointers and answer
 * with null, zero or false, so a missing view costs its value and not the whole dump.
 */
#include "runner/PlayDumpFields.h"

#include <nlohmann/json.hpp>
#include <string>

#include "dialogs/DialogContainer.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Ui.h"
#include "game/HintController.h"
#include "game/NormResultDialog.h"
#include "game/ResultDialog.h"
#include "game/RightResultDialog.h"
#include "game/ThemeGameSceneController.h"
#include "game/WrongResultDialog.h"
#include "widgets/CountdownTimer.h"
#include "widgets/CounterText.h"

namespace {
// Null when there is no view or no text component on it, which a script can tell from an empty
// text.
nlohmann::json TextOf(const engine::Component* view) {
    const auto* text = view ? view->GetComponent<engine::TextView>() : nullptr;
    return text ? nlohmann::json(text->Text()) : nlohmann::json(nullptr);
}

// Whole seconds left of a countdown that runs; 0 otherwise.
long long SecondsLeft(const CountdownTimer* timer) {
    if (!timer || !timer->InProgress()) {
        return 0;
    }
    // Rounds down: 2.9 seconds left give 2, and a timer in its last second already gives 0.
    return static_cast<long long>(timer->TimeLeftTicks() / engine::TicksPerSecond);
}

// The seconds count only while locked, but the countdown text is given as it stands, so an
// unlocked offer can still show a text beside 0 seconds.
nlohmann::json Lock(bool locked, const CountdownTimer* timer) {
    return {{"locked", locked},
            {"countdown", TextOf(timer)},
            {"secondsLeft", locked ? SecondsLeft(timer) : 0}};
}

nlohmann::json Hint(engine::Button* button, int used) {
    // Null means that there is no button; false means that there is one that cannot be pressed.
    return {{"interactable", button ? nlohmann::json(button->Interactable()) : nullptr},
            {"used", used}};
}

// "wrong" is what remains after the two casts, so a new kind of result dialog would also be called
// wrong until it gets a case here.
const char* ResultName(const ResultDialog& dialog) {
    if (dynamic_cast<const RightResultDialog*>(&dialog)) {
        return "right";
    }
    if (dynamic_cast<const NormResultDialog*>(&dialog)) {
        return "near";
    }
    return "wrong";
}

engine::Button* ButtonNamed(const engine::GameObject& root, const std::string& name) {
    engine::Button* found = nullptr;
    root.Visit(true, [&](const engine::GameObject& object) {
        if (object.Name() == name) {
            found = object.GetComponent<engine::Button>();
        }
        // The visit goes on while this is true, so an object of the right name without a Button
        // does not end the search.
        return found == nullptr;
    });
    return found;
}

nlohmann::json Result() {
    DialogContainer* dialogs = DialogContainer::Find();
    if (!dialogs) {
        return nullptr;
    }
    const ResultDialog* top = nullptr;
    // There is no break: the last result dialog in the list counts as the top one, and dialogs of
    // other kinds are passed over.
    for (Dialog* dialog : dialogs->ActiveDialogs()) {
        if (const auto* result = dynamic_cast<const ResultDialog*>(dialog)) {
            top = result;
        }
    }
    if (!top) {
        return nullptr;
    }
    const CounterText* counter = top->MoneyCounter();
    // `counter` is the number displayed and `target` the real value behind it, so a script can
    // wait until they are equal. Both are 0 without a counter.
    nlohmann::json result{{"kind", ResultName(*top)},
                          {"questionNumber", TextOf(top->QuestionNumber())},
                          {"counter", counter ? counter->DisplayedValue() : 0},
                          {"target", counter ? counter->GetRealValue() : 0},
                          {"tokensInFlight", top->TokensInFlight()}};
    // The fields below exist for a wrong answer only, so a script must not expect them in the
    // other kinds.
    if (const auto* wrong = dynamic_cast<const WrongResultDialog*>(top)) {
        const engine::GameObject& root = wrong->gameObject();
        // The names must match the objects in the dialog. A button that is not found reads as
        // false, not as an error.
        const engine::Button* skip = ButtonNamed(root, "skipButton");
        const engine::Button* restart = ButtonNamed(root, "restartButton");
        const engine::Button* next = ButtonNamed(root, "nextButton");
        // Lock takes "locked", so the permission to skip is negated. The offer then has the same
        // shape as `openWord`, with two fields more.
        nlohmann::json offer = Lock(!wrong->SkipAllowed(), wrong->SkipTimer());
        offer["used"] = wrong->SkipUsed();
        offer["interactable"] = skip && skip->Interactable();
        result["skip"] = std::move(offer);
        result["restartShown"] = restart && restart->gameObject().ActiveSelf();
        result["nextShown"] = next && next->gameObject().ActiveSelf();
    }
    return result;
}
}  // namespace

void DumpPlay(nlohmann::json& dump) {
    if (!engine::Engine::Exists()) {
        return;
    }
    const auto* scene = engine::Engine::Current().FindObjectOfType<ThemeGameSceneController>();
    if (!scene) {
        return;
    }
    // Without a hint controller only `hints` is left out; the two fields below are still written.
    if (const auto* hints = scene->GetComponent<HintController>()) {
        dump["hints"] = {
            {"randomLetter", Hint(hints->RandomLetterItem(), hints->RandomLetterUsages())},
            {"firstAndLast", Hint(hints->FirstAndLastItem(), hints->FirstAndLastUsages())},
            {"removeRedundant",
             Hint(hints->RemoveRedundantItem(), hints->RemoveRedundantUsages())}};
    }
    dump["openWord"] = Lock(scene->OpenWordLocked(), scene->OpenWordTimer());
    // With no result dialog open the field is present and null.
    dump["result"] = Result();
}
