/*
 * Runs the part that result dialogs share: the buttons, the answer's words and the count-up of the
 * money won. Setup stores the game and the slots, lights the spotlight if there is one, and hands
 * the two balances to ApplyAddedMoney. That either sets the counter at once or sends one token per
 * slot to it through MoveSmile, each landing moving the counter on. The game scene controller is
 * looked up among the parents when needed, so the dialog has to lie under one.
 */
#include "game/ResultDialog.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "app/CommonScene.h"
#include "engine/GameObject.h"
#include "game/AnswerLetter.h"
#include "game/AnswerSpotlight.h"
#include "game/GameSceneController.h"
#include "game/StringUtils.h"
#include "localization/LocalizedText.h"
#include "localization/Utf.h"
#include "model/IGame.h"
#include "model/MoneyHelper.h"
#include "widgets/CounterText.h"
#include "widgets/MoveableObject.h"

namespace {
// Where a slot stands: the middle of its rectangle (its pivot sits at its left edge).
engine::Vec3 MiddleOf(const engine::GameObject& object) {
    // A rectangle at x = 2, y = 1 with width 1 and height 2 gives (2.5, 2); z comes from the
    // object itself.
    const engine::Rect rect = object.WorldRect();
    return {rect.x + rect.width / 2, rect.y + rect.height / 2, object.Position().z};
}
}  // namespace

void ResultDialog::SetViews(CounterText* moneyCounter, engine::TextView* questionNumber,
                            engine::Button* menuButton, engine::GameObject* moveableObject) {
    _moneyCounter = moneyCounter;
    _questionNumber = questionNumber;
    _menuButton = menuButton;
    _moveableObject = moveableObject;
}

void ResultDialog::SetTextViews(LocalizedText* title, LocalizedText* message,
                                LocalizedText* answer) {
    _title = title;
    _message = message;
    _answer = answer;
}

void ResultDialog::ShowAnswer() {
    LocalizedText* answer = _answer.Get();
    // The answer text is optional; without it there is no plate to show either.
    if (!answer) {
        return;
    }
    // The words as the slots' rows show them, one after the other.
    const std::string words = Utf16ToUtf8(StringUtils::Join(u" ", Controller().LocalizedWords()));
    answer->SetText(AnswerKey, {FormatArg(words)});
    if (engine::GameObject* plate = answer->gameObject().Parent()) {
        plate->SetActive(true);
    }
}

void ResultDialog::Start() {
    Bind(_menuButton.Get(), *this, &ResultDialog::GoBack);
    Bind(_nextButton.Get(), *this, &ResultDialog::Next);
}

void ResultDialog::Next() {
    // The controller is asked first, so if the lookup or its Next throws, the dialog is still
    // there.
    Controller().Next();
    Hide();
}

void ResultDialog::GoBack() {
    // The dialog stays until the menu replaces the scene.
    if (auto* common = gameObject().GetComponentInParent<CommonScene>()) {
        common->GoBack();
    }
}

GameSceneController& ResultDialog::Controller() const {
    auto* controller = gameObject().GetComponentInParent<GameSceneController>();
    if (!controller) {
        throw std::logic_error("[ResultDialog] " + gameObject().Path() +
                               " lies under no game scene controller");
    }
    return *controller;
}

void ResultDialog::Setup(std::shared_ptr<IGame> game, int prevMoney, int updatedMoney,
                         const AnswerLetters& letters) {
    _game = std::move(game);
    // The slots are held by handles, so Slots() can leave out those destroyed since.
    _slots.assign(letters.begin(), letters.end());
    if (auto* spotlight = GetComponent<AnswerSpotlight>()) {
        spotlight->Light(letters);
    }
    ApplyAddedMoney(prevMoney, updatedMoney - prevMoney, letters);
}

std::vector<AnswerLetter*> ResultDialog::Slots() const {
    std::vector<AnswerLetter*> slots;
    for (const auto& slot : _slots) {
        if (AnswerLetter* answerLetter = slot.Get()) {
            slots.push_back(answerLetter);
        }
    }
    return slots;
}

void ResultDialog::SetQuestionNumber(int number) {
    if (engine::TextView* text = _questionNumber.Get()) {
        text->SetText(std::to_string(number));
    }
}

void ResultDialog::ApplyAddedMoney(int prevMoney, int addedMoney, const AnswerLetters& letters) {
    CounterText& counter = *_moneyCounter;
    // The counter starts from the balance before the answer, so that the win is seen being added.
    counter.SetRealValue(prevMoney, false);
    // With nothing won no token flies, and the counter goes straight to the balance MoneyHelper
    // holds.
    if (addedMoney <= 0) {
        counter.SetRealValue(MoneyHelper::GetMoney(), true);
        return;
    }
    // One token per slot, whatever was won: the last to land sets the true balance.
    const int count = static_cast<int>(letters.size());
    for (int i = 0; i < count; ++i) {
        MoveSmile(MiddleOf(letters[static_cast<std::size_t>(i)]->gameObject()), i, count);
    }
}

void ResultDialog::MoveSmile(engine::Vec3 initPosition, int number, int count) {
    engine::GameObject& source = *_moveableObject;
    engine::GameObject& token = engine::Instantiate(source, source.Parent());
    // Kept for TokensInFlight; entries of landed tokens stay in the list and are filtered out
    // there.
    _tokens.emplace_back(&token);
    auto& moveable = *token.GetComponent<MoveableObject>();
    const engine::Vec3 counter = _moneyCounter->gameObject().Position();
    const engine::Vec3 destination{counter.x - TokenLandingOffset, counter.y, counter.z};

    // The callbacks run later, when the dialog or the token may be gone, so they hold handles and
    // check them first.
    const engine::Handle<ResultDialog> self(this);
    const engine::Handle<MoveableObject> flying(&moveable);
    // B: the token has landed.
    auto landed = [self, flying, number, count] {
        ResultDialog* dialog = self.Get();
        MoveableObject* item = flying.Get();
        if (!dialog || !item) {
            return;
        }
        CounterText& counterText = *dialog->_moneyCounter;
        // Flights last equally long and start in order of number, so the highest number lands
        // last. From 100 with 10 won and 4 slots, the first three landings show 101, 102 and 103,
        // and the last sets the stored balance, 110, which makes up the difference.
        if (number < count - 1) {
            counterText.SetRealValue(counterText.GetRealValue() + 1, true);
        } else {
            counterText.SetRealValue(MoneyHelper::GetMoney(), true);
        }
        item->gameObject().SetActive(false);
        engine::Destroy(item->gameObject());
    };
    // C: grown during the first half of the flight, it shrinks during the second.
    auto grown = [flying] {
        if (MoveableObject* item = flying.Get()) {
            item->Scale(1.5f, 0.5f, TokenFlightSeconds / 2);
        }
    };
    // A: its turn has come.
    auto leave = [flying, initPosition, destination, landed, grown] {
        // Growing takes half the flight and then calls grown, while the move takes all of it and
        // then calls landed, so the token is shrinking as it arrives.
        if (MoveableObject* item = flying.Get()) {
            item->Move(initPosition, destination, TokenFlightSeconds, landed)
                .Scale(0.1f, 1.5f, TokenFlightSeconds / 2, grown);
        }
    };
    // A move that stays in place only waits: the tokens leave one after the other.
    moveable
        .Move(initPosition, initPosition, static_cast<float>(number) * TokenStaggerSeconds, leave)
        .Scale(0.0f, 0.0f, 0.0f);
    // Switched on after its wait and its zero scale are set, so it is not seen at full size over
    // the slot before its turn. Token 0 waits for no time, token 3 for three stagger steps.
    token.SetActive(true);
}

// Tokens still waiting for their turn count too, since they are already active; a landed one drops
// out as soon as it is hidden.
int ResultDialog::TokensInFlight() const {
    return static_cast<int>(std::count_if(_tokens.begin(), _tokens.end(), [](const auto& token) {
        const engine::GameObject* object = token.Get();
        return object && !object->IsDestroyPending() && object->ActiveSelf();
    }));
}
