#include "game/ThemeGameSceneController.h"

#include <string>

#include "engine/Log.h"
#include "engine/Ui.h"
#include "game/AnswerLettersController.h"
#include "game/StringUtils.h"
#include "localization/Utf.h"
#include "model/IGame.h"
#include "model/MoneyHelper.h"
#include "widgets/CountdownTimer.h"
#include "widgets/CounterText.h"

void ThemeGameSceneController::SetViews(CounterText* moneyText, engine::TextView* questionNumText,
                                        CountdownTimer* openWordText,
                                        engine::Button* openWordButton,
                                        engine::Button* shareScreenButton) {
    _moneyText = moneyText;
    _questionNumText = questionNumText;
    _openWordText = openWordText;
    _openWordButton = openWordButton;
    _shareScreenButton = shareScreenButton;
}

void ThemeGameSceneController::Start() {
    GameSceneController::Start();
    if (auto* money = _moneyText.Get()) {
        money->SetRealValue(MoneyHelper::GetMoney(), false);
    }
}

void ThemeGameSceneController::OnQuestionChanged(bool newQuestion) {
    if (!newQuestion) {
        return;
    }
    if (auto* number = _questionNumText.Get()) {
        number->SetText(std::to_string(_game->GetQuestionNumber()));
    }
}

void ThemeGameSceneController::OnAnswerFilled() {
    CheckAnswerAndOpenResultMenu();
}

void ThemeGameSceneController::CheckAnswerAndOpenResultMenu() {
    if (disabled || !_answerLettersController || GetNextAnswerLetter()) {
        return;
    }
    engine::Debug::Log(
        "[ThemeGameSceneController] CheckAnswerAndOpenResultMenu : " +
        Utf16ToUtf8(StringUtils::Join(u"|", _answerLettersController->GetInputWords())));
}
