/*
 * Drives one round of play from loading the game to the filled answer. Start makes the game and
 * the letter controllers, then SetupQuestion hands the question to the picture, slots, pool and
 * hints and wires their callbacks back here. A tap on a tile binds it to the first free slot at
 * once and starts its flight; when a letter lands, AnswerShown decides whether the answer is
 * complete and OnAnswerFilled may run. The bindings are the state shared with the hints, which
 * change them through AddAnswerLetter and RemoveAnswerLetter, so both kinds of change obey the
 * same one-to-one rule.
 */
#include "game/GameSceneController.h"

#include <algorithm>
#include <exception>
#include <stdexcept>

#include "app/CommonScene.h"
#include "app/SoundPlayer.h"
#include "app/StaticContainer.h"
#include "dialogs/Dialog.h"
#include "dialogs/DialogContainer.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/PreferenceStore.h"
#include "engine/Ui.h"
#include "game/AnswerLetter.h"
#include "game/AnswerLettersController.h"
#include "game/HintController.h"
#include "game/OutcomeNotSaved.h"
#include "game/QuestionImageController.h"
#include "game/RandomLetter.h"
#include "game/RandomLettersController.h"
#include "localization/TextHelper.h"
#include "localization/Utf.h"
#include "model/Constants.h"
#include "model/Progress.h"
#include "model/ThemeGame.h"

namespace {
// The answer words of a words text: split at every separator, empty pieces kept.
std::vector<std::u16string> SplitWords(const std::string& text) {
    // With a separator s, "asb" gives two words and "assb" gives three, the middle one empty.
    const std::vector<char> separators = Constants::WordSplitChars();
    std::vector<std::u16string> words;
    std::string word;
    // The split works on bytes, which holds as long as the separators are ASCII: the bytes of a
    // multi-byte UTF-8 letter are all 0x80 or above and cannot match one.
    for (const char c : text) {
        if (std::find(separators.begin(), separators.end(), c) != separators.end()) {
            words.push_back(Utf8ToUtf16(word));
            word.clear();
        } else {
            word += c;
        }
    }
    // The last piece has no separator after it and is added here, so an empty text still gives one
    // empty word.
    words.push_back(Utf8ToUtf16(word));
    return words;
}

CommonScene& CommonSceneOf(const engine::Component& controller) {
    auto* common = controller.GetComponent<CommonScene>();
    if (!common) {
        throw std::logic_error("[GameSceneController] the scene's root object has no CommonScene");
    }
    return *common;
}

template <class T>
T& Required(const engine::Handle<T>& handle, const char* what) {
    // A template that was not set or no longer exists stops the set-up with an error that says
    // which one is needed.
    T* object = handle.Get();
    if (!object) {
        throw std::logic_error(std::string("[GameSceneController] the scene gives no ") + what);
    }
    return *object;
}
}  // namespace

// Both are defined here because the unique_ptr members point to types the header only declares;
// destroying them needs the complete types included above.
GameSceneController::GameSceneController() = default;
GameSceneController::~GameSceneController() = default;

void GameSceneController::SetSceneObjects(engine::Button* menuButton,
                                          engine::GameObject* answerLetter,
                                          engine::GameObject* randomLetter1,
                                          engine::GameObject* randomLetter2) {
    _menuButton = menuButton;
    _answerLetter = answerLetter;
    _randomLetter1 = randomLetter1;
    _randomLetter2 = randomLetter2;
}

void GameSceneController::Start() {
    if (auto* menu = _menuButton.Get()) {
        // The listener holds a handle, not a bare pointer, so a click that comes after this
        // component is gone does nothing.
        const engine::Handle<GameSceneController> self(this);
        menu->AddListener([self] {
            if (self) {
                self->GoBack();
            }
        });
    }
    try {
        _game = std::make_shared<ThemeGame>();
    } catch (const std::exception& e) {
        // Without a catalogue there is nothing to play: back to the menu rather than an empty
        // scene. The loader's message names the file.
        engine::Debug::Log(std::string("[GameSceneController] Start : the questions cannot be "
                                       "loaded: ") +
                           e.what());
        GoBack();
        return;
    }
    try {
        Progress::GiveStartingMoney(*_game, StartingMoney);
    } catch (const engine::PreferenceStoreError& e) {
        ShowOutcomeNotSaved("[GameSceneController] Start", e);  // play goes on without them
    }
    // Both must exist before SetupQuestion, which uses them without a check.
    _answerLettersController = std::make_unique<AnswerLettersController>();
    _randomLettersController = std::make_unique<RandomLettersController>();
    _questionImageController = GetComponent<QuestionImageController>();
    _hintController = GetComponent<HintController>();
    if (_game->IsCompleted()) {
        OpenGameCompletedDialog();
    } else {
        SetupQuestion(_game->GetCurrentQuestion());
    }
    // This also runs when the completed dialog was opened instead of a question, but not after a
    // failed load, which has returned by then with no game.
    OnGameStarted();
}

void GameSceneController::OnQuestionChanged(bool /*newQuestion*/) {}

void GameSceneController::OnGameStarted() {
    _game->OnCurrentQuestionStarted();
}

void GameSceneController::SetupQuestion(const Question& question) {
    bool newQuestion = false;
    // Questions are compared by address, not by content. The same question keeps its slots and
    // tiles, and only the player's letters are sent home, through the slot tap that passes over
    // blocked slots.
    if (&question == _question) {
        // Keys returns a copy, so the bindings can be removed while this loop runs.
        for (const auto& slot : _boundedLetters.Keys()) {
            if (AnswerLetter* answerLetter = slot.Get()) {
                OnAnswerLetterClicked(answerLetter->gameObject());
            }
        }
    } else {
        _question = &question;
        _localizedWords = SplitWords(TextHelper::GetText(question.Words()));
        if (auto* image = _questionImageController.Get()) {
            // The question stays playable without its picture.
            try {
                image->Setup(question);
            } catch (const std::exception& e) {
                engine::Debug::Log(std::string("[GameSceneController] SetupQuestion : ") +
                                   e.what());
            }
        }
        const engine::Handle<GameSceneController> self(this);
        _answerLettersController->Setup(_localizedWords, Required(_answerLetter, "slot template"),
                                        [self](engine::GameObject& slot) {
                                            if (self) {
                                                self->OnAnswerLetterClicked(slot);
                                            }
                                        });
        _randomLettersController->Setup(
            _localizedWords, Required(_randomLetter1, "first tile template"),
            Required(_randomLetter2, "second tile template"), [self](engine::GameObject& tile) {
                if (self) {
                    self->OnRandomLetterClicked(tile);
                }
            });
        // The handler ignores which slot was filled, since AnswerShown looks at all of them. It is
        // set on the pool's tiles after their set-up, so hint letters that land report here too.
        for (const auto& tile : _randomLettersController->Letters()) {
            tile->SetLetterLandedHandler([self](AnswerLetter&) {
                if (self) {
                    self->OnLetterLanded();
                }
            });
        }
        if (auto* hints = _hintController.Get()) {
            hints->Setup(*_game, _localizedWords, *_randomLettersController,
                         *_answerLettersController, *this);
        }
        _boundedLetters.Clear();
        newQuestion = true;
    }
    OnQuestionChanged(newQuestion);
    // Both branches come through here, so the slots of a retried question lose the look that
    // judging gave them, hint slots included.
    for (const auto& slot : _answerLettersController->Letters()) {
        if (AnswerLetter* answerLetter = slot.Get()) {
            answerLetter->SetLetterState(AnswerLetter::State::Default);
        }
    }
}

// The search goes by slot order, not by the order of play: with slots 1 to 3 filled and slot 2
// then emptied, the next tile goes to slot 2.
AnswerLetter* GameSceneController::GetNextAnswerLetter() const {
    if (!_answerLettersController) {
        return nullptr;
    }
    for (const auto& slot : _answerLettersController->Letters()) {
        AnswerLetter* answerLetter = slot.Get();
        if (answerLetter && answerLetter->gameObject().ActiveSelf() &&
            !_boundedLetters.ContainsKey(*answerLetter)) {
            return answerLetter;
        }
    }
    return nullptr;
}

void GameSceneController::AddAnswerLetter(AnswerLetter& answerLetter, RandomLetter& randomLetter) {
    // This keeps the bindings one to one. A caller that wants to reuse a slot or a tile has to
    // remove its old binding first.
    if (_boundedLetters.ContainsKey(answerLetter) || _boundedLetters.ContainsValue(randomLetter)) {
        throw std::logic_error("Answer letter or random letter already bounded!");
    }
    engine::TextView* text = answerLetter.Text();
    // The letter flies to the slot's text where there is one, otherwise to the slot itself.
    const engine::Vec3 target =
        text ? text->gameObject().Position() : answerLetter.gameObject().Position();
    randomLetter.AddLetterToAnswer(target.x, target.y, answerLetter);
    // The binding is recorded while the letter may still be flying, so a quick second tap finds
    // the next slot and cannot use this tile again.
    _boundedLetters.Add(answerLetter, randomLetter);
}

void GameSceneController::RemoveAnswerLetter(AnswerLetter& answerLetter) {
    // Removing an unbound slot is an error, so callers test ContainsKey or ContainsValue first.
    // Blocked slots are not refused here: the tap handler does that, and the hints rely on being
    // able to empty such a slot.
    RandomLetter* tile = _boundedLetters.Find(answerLetter);
    if (!tile) {
        throw std::logic_error("Answer letter not bounded!");
    }
    tile->RemoveLetterFromAnswer(answerLetter);
    _boundedLetters.Remove(answerLetter);
}

void GameSceneController::Next() {
    if (!_game->IsCompleted()) {
        SetupQuestion(_game->GetCurrentQuestion());
    } else {
        OpenGameCompletedDialog();
    }
}

void GameSceneController::TryAgain() {
    if (!_question) {
        throw std::logic_error("[GameSceneController] TryAgain : no question is on screen");
    }
    // The argument is the very object on screen, so SetupQuestion takes its same-question branch.
    SetupQuestion(*_question);
}

void GameSceneController::OnAnswerLetterClicked(engine::GameObject& answerLetterObject) {
    auto* answerLetter = answerLetterObject.GetComponent<AnswerLetter>();
    // Taps on empty slots and on slots opened by a hint end here without a sound.
    if (answerLetter && _boundedLetters.ContainsKey(*answerLetter) && !answerLetter->Blocked()) {
        RemoveAnswerLetter(*answerLetter);
        PlaySound("sound_clean");
    }
}

void GameSceneController::OnRandomLetterClicked(engine::GameObject& randomLetterObject) {
    auto* randomLetter = randomLetterObject.GetComponent<RandomLetter>();
    if (!randomLetter || _boundedLetters.ContainsValue(*randomLetter) || randomLetter->Blocked()) {
        return;
    }
    // With every shown slot bound there is no place for the tile, so the tap does nothing and
    // stays silent.
    AnswerLetter* next = GetNextAnswerLetter();
    if (!next) {
        return;
    }
    AddAnswerLetter(*next, *randomLetter);
    PlaySound("sound_put");
}

void GameSceneController::OnLetterLanded() {
    if (AnswerShown()) {
        OnAnswerFilled();
    }
}

bool GameSceneController::AnswerShown() const {
    // A free slot settles the matter before any letter is looked at.
    if (!_answerLettersController || GetNextAnswerLetter()) {
        return false;
    }
    // Bound is not enough: a letter still on its way leaves its slot empty.
    const auto& letters = _answerLettersController->Letters();
    // With three slots bound and two letters landed, the third slot still reads 0 and the result
    // is false; the third landing makes it true. Slots that are gone or hidden do not hold the
    // answer back.
    return std::all_of(letters.begin(), letters.end(), [](const auto& slot) {
        const AnswerLetter* answerLetter = slot.Get();
        return !answerLetter || !answerLetter->gameObject().ActiveSelf() ||
               answerLetter->Letter() != 0;
    });
}

void GameSceneController::GoBack() {
    CommonSceneOf(*this).GoBack();
}

void GameSceneController::OpenGameCompletedDialog() {
    DialogContainer* dialogs = DialogContainer::Find();
    if (!dialogs) {
        throw std::logic_error("[GameSceneController] the scene has no dialog container");
    }
    // The callback runs when the dialog has closed, perhaps after this component is gone, so it
    // keeps a handle to the common scene rather than using this controller.
    const engine::Handle<CommonScene> common(&CommonSceneOf(*this));
    dialogs->OpenOneButtonDialog("Dialog_game_completed_title", "Dialog_game_completed_body",
                                 nullptr);
    // Nothing is left to play here, so every way out of the dialog (its button, the back key)
    // is the scene's back key: the dialog is off the stack by then, and the key leads to the
    // menu. The dialog just opened is the newest on the stack.
    const std::vector<Dialog*> open = dialogs->ActiveDialogs();
    if (!open.empty()) {
        open.back()->AddHiddenDelegate([common](engine::GameObject&) {
            if (CommonScene* scene = common.Get()) {
                scene->OnBackKey();
            }
        });
    }
}

void GameSceneController::PlaySound(const std::string& soundName) {
    // Without a sound player the game goes on silently.
    if (SoundPlayer* sounds = StaticContainer::SoundPlayer()) {
        sounds->PlaySound(soundName, TapSoundVolume);
    }
}
