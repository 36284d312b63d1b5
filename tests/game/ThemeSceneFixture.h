#pragma once

#include <string>
#include <vector>

#include "GameSceneFixture.h"
#include "dialogs/DialogContainer.h"
#include "game/HintController.h"
#include "game/ResultDialog.h"
#include "game/ThemeGameSceneController.h"
#include "game/WrongResultDialog.h"
#include "scenes/DialogTemplate.h"
#include "widgets/CountdownTimer.h"
#include "widgets/CounterText.h"

namespace game_test {

// The small game scene with the scene's own controller: its coin counter, question number,
// open-word button with its countdown, share button, the three hint buttons and the game's
// result dialogs.
class ThemeSceneTest : public GameSceneTest<ThemeGameSceneController> {
protected:
    ThemeSceneTest() {
        decorate = [this](ThemeGameSceneController& scene, engine::GameObject& root) {
            using namespace engine;
            GameObject& moneyObject = CreateObject("money", &root);
            moneyObject.AddComponent<TextView>();
            money = &moneyObject.AddComponent<CounterText>();
            GameObject& number = CreateObject("questionNumber", &root);
            Button& openWord = MakeButton(root, "openWordButton", -1.0f);
            GameObject& countdown = CreateObject("openWordCountdown", &openWord.gameObject());
            countdown.AddComponent<TextView>();
            openWordTimer = &countdown.AddComponent<CountdownTimer>();
            Button& share = MakeButton(root, "shareButton", 1.0f);
            scene.SetViews(money, &number.AddComponent<TextView>(), openWordTimer, &openWord,
                           &share);
            root.GetComponent<HintController>()->SetButtons(
                &MakeButton(root, "randomLetterButton", -2.0f),
                &MakeButton(root, "firstAndLastButton", 0.0f),
                &MakeButton(root, "removeRedundantButton", 2.0f));
            DialogTemplate::AddTo(*root.GetComponentInChildren<DialogContainer>(),
                                  CommonScene::GameSceneName);
        };
    }

    // Start, then one more frame: the new slots have started, so what a hint or the judging
    // sets on them is not reset by their own start.
    void Play(std::vector<Question> questions, int lastQuestion = 0, int balance = 100) {
        Start(std::move(questions), lastQuestion, balance);
        harness.Frames(1);
    }

    HintController& Hints() const {
        return *harness.Find("SceneRoot").GetComponent<HintController>();
    }
    engine::Button& ButtonOf(const std::string& name) const {
        return *harness.Find(name).GetComponent<engine::Button>();
    }
    // The result dialog on top of the stack, if one is open.
    template <class D = ResultDialog>
    D* Result() const {
        D* top = nullptr;
        for (Dialog* dialog : harness.Dialogs().ActiveDialogs()) {
            if (auto* result = dynamic_cast<D*>(dialog)) {
                top = result;
            }
        }
        return top;
    }
    std::vector<AnswerLetter::State> States() const {
        std::vector<AnswerLetter::State> states;
        for (const auto& slot : Slots()) {
            states.push_back(slot->LetterState());
        }
        return states;
    }
    // Taps, for the next free slot, a free tile whose letter is not the slot's.
    void TypeWrong() {
        const auto bound = controller->BoundedLetters();
        const AnswerLetter* next = nullptr;
        for (const auto& slot : Slots()) {
            if (slot->gameObject().ActiveSelf() && !bound.ContainsKey(*slot)) {
                next = slot.Get();
                break;
            }
        }
        ASSERT_NE(next, nullptr);
        for (const auto& tile : Tiles()) {
            if (tile->Letter() != next->ReqLetter() && !tile->Blocked() &&
                !bound.ContainsValue(*tile)) {
                harness.Tap(tile->gameObject());
                harness.Wait(0.2f);
                return;
            }
        }
        FAIL() << "every free tile carries the slot's letter";
    }
    long LogCount(const std::string& line) const {
        return std::count(harness.LogLines().begin(), harness.LogLines().end(), line);
    }

    CounterText* money = nullptr;
    CountdownTimer* openWordTimer = nullptr;

private:
    static engine::Button& MakeButton(engine::GameObject& root, const std::string& name, float x) {
        engine::GameObject& object = engine::CreateObject(name, &root);
        object.SetSize(0.8f, 0.8f);
        object.SetLocalPosition({x, -4.3f, 0.0f});
        object.AddComponent<engine::ImageView>();
        return object.AddComponent<engine::Button>();
    }
};

}  // namespace game_test
