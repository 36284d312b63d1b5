/*
 * Sells and applies the hints of the current question. A button click opens a confirming dialog;
 * on consent TryUseHint checks the balance, then whether the hint can still be applied, applies
 * it, refreshes the buttons and charges the price last. Setup must come first, since it supplies
 * the game, the letters and the controller whose bindings the hints read and change. Opening a
 * letter binds a matching tile and blocks the slot, and blocked slots drop out of the lists from
 * which later hints choose. OpenAllLetters and OpenStaticIndexLetters open letters without a price
 * or a usage count.
 */
#include "game/HintController.h"

#include <algorithm>
#include <stdexcept>

#include "dialogs/DialogContainer.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Ui.h"
#include "game/AnswerLetter.h"
#include "game/AnswerLettersController.h"
#include "game/IGameController.h"
#include "game/RandomLetter.h"
#include "game/RandomLettersController.h"
#include "game/StringUtils.h"
#include "model/CollectionUtils.h"
#include "model/HintContainer.h"
#include "model/IGame.h"
#include "model/MoneyHelper.h"
#include "model/Progress.h"

namespace {
// An unknown type throws here, so callers can use the price and texts without a null check.
const Hint& HintOf(HintType hintType) {
    const Hint* hint = HintContainer::GetHint(hintType);
    if (!hint) {
        throw std::out_of_range("hintType");
    }
    return *hint;
}

// This text is for the log only, so an unknown type falls back to its number instead of throwing.
std::string TypeText(HintType hintType) {
    try {
        return std::string(HintTypeName(hintType));
    } catch (const std::out_of_range&) {
        return std::to_string(static_cast<int>(hintType));
    }
}

DialogContainer& Dialogs() {
    DialogContainer* dialogs = DialogContainer::Find();
    if (!dialogs) {
        throw std::logic_error("[HintController] the scene has no dialog container");
    }
    return *dialogs;
}

// A button that was never set or is gone is skipped, so the other hints keep working.
void SetInteractable(const engine::Handle<engine::Button>& button, bool interactable) {
    if (engine::Button* b = button.Get()) {
        b->SetInteractable(interactable);
    }
}

// Keeps the order of the handles and drops those whose object is gone. The result holds bare
// pointers, so it is meant to be used at once and not stored.
template <class T>
std::vector<T*> Alive(const std::vector<engine::Handle<T>>& handles) {
    std::vector<T*> alive;
    for (const auto& handle : handles) {
        if (T* object = handle.Get()) {
            alive.push_back(object);
        }
    }
    return alive;
}
}  // namespace

void HintController::SetButtons(engine::Button* randomLetterItem, engine::Button* firstAndLastItem,
                                engine::Button* removeRedundantItem) {
    _randomLetterItem = randomLetterItem;
    _firstAndLastItem = firstAndLastItem;
    _removeRedundantItem = removeRedundantItem;
}

void HintController::Start() {
    // The listeners may outlive this component, so they reach it through a handle.
    const engine::Handle<HintController> self(this);
    auto bind = [&](const engine::Handle<engine::Button>& button,
                    void (HintController::*handler)()) {
        if (engine::Button* b = button.Get()) {
            b->AddListener([self, handler] {
                if (HintController* hints = self.Get()) {
                    (hints->*handler)();
                }
            });
        }
    };
    bind(_randomLetterItem, &HintController::OnRandomLetterHintClicked);
    bind(_firstAndLastItem, &HintController::OnFirstAndLastHintClicked);
    bind(_removeRedundantItem, &HintController::OnRemoveRedundantHintClicked);
}

void HintController::Setup(IGame& game, const std::vector<std::u16string>& localizedWords,
                           RandomLettersController& randomLettersController,
                           AnswerLettersController& answerLettersController,
                           IGameController& gameController) {
    // Only the words are copied; the rest is kept as pointers, so those objects must live as long
    // as the hints are in use. The usage counts stay as they are: ResetUsages is what clears them.
    _game = &game;
    _localizedWords = localizedWords;
    // The words are joined with nothing between them: "AB" and "C" become "ABC", the stock of
    // letters from which the redundant tiles are worked out.
    _localizedChars = StringUtils::Join(u"", localizedWords);
    _randomLettersController = &randomLettersController;
    _answerLettersController = &answerLettersController;
    _gameController = &gameController;
    UpdateHintsState();
}

void HintController::ResetUsages() {
    _randomLetterUsages = 0;
    _firstAndLastUsages = 0;
    _removeRedundantUsages = 0;
    UpdateHintsState();
}

// To be called after a change to the usage counts or to which slots and tiles are blocked, or the
// buttons show an outdated state.
void HintController::UpdateHintsState() {
    SetInteractable(_randomLetterItem, RandomLetterHintCanBeApplied());
    SetInteractable(_firstAndLastItem, FirstAndLastHintHintCanBeApplied());
    SetInteractable(_removeRedundantItem, RemoveRedundantHintCanBeApplied());
}

// ---------------------------------------------------------------- buying

void HintController::OnRandomLetterHintClicked() {
    engine::Debug::Log("[HintController] OnRandomLetterHintClicked : ");
    Confirm(HintType::RandomLetter);
}

void HintController::OnFirstAndLastHintClicked() {
    engine::Debug::Log("[HintController] OnFirstAndLastHintClicked : ");
    Confirm(HintType::FirstAndLast);
}

void HintController::OnRemoveRedundantHintClicked() {
    engine::Debug::Log("[HintController] OnRemoveRedundantHintClicked : ");
    Confirm(HintType::RemoveRedundant);
}

void HintController::Confirm(HintType hintType) {
    const Hint& hint = HintOf(hintType);
    const engine::Handle<HintController> self(this);
    // The price goes in only to fill the dialog's text; nothing is charged here. The board and the
    // balance may change while the dialog is open, so TryUseHint checks both again.
    Dialogs().OpenTwoButtonsDialog(
        hint.TitleKey(), {}, hint.DescriptionKey(), {static_cast<long long>(hint.Price())},
        [self, hintType] {
            if (HintController* hints = self.Get()) {
                hints->TryUseHint(hintType);
            }
        },
        nullptr);
}

void HintController::TryUseHint(HintType hintType) {
    engine::Debug::Log("[HintController] TryUseHint : " + TypeText(hintType));
    const int price = HintOf(hintType).Price();
    const DialogContainer::FormatArgs priceArg{static_cast<long long>(price)};
    // The balance first: a hint that could not be applied anyway is refused for the coins too.
    if (MoneyHelper::GetMoney() < price) {
        Dialogs().ShowToast("Toast_game_no_money_for_hint", priceArg);
        return;
    }
    bool applied = false;
    switch (hintType) {
        case HintType::RandomLetter:
            // The assignment inside the condition is intended: applied records the check and
            // decides below between the toast and the charge.
            if ((applied = RandomLetterHintCanBeApplied())) {
                ApplyRandomLetterHint();
            }
            break;
        case HintType::FirstAndLast:
            if ((applied = FirstAndLastHintHintCanBeApplied())) {
                ApplyFirstAndLastLetterHint();
            }
            break;
        case HintType::RemoveRedundant:
            if ((applied = RemoveRedundantHintCanBeApplied())) {
                // The number of all tiles is an upper limit that the redundant ones cannot exceed,
                // so every one of them is blocked.
                ApplyRemoveRedundantHint(static_cast<int>(Tiles().size()));
            }
            break;
        default:
            throw std::out_of_range("hintType");
    }
    if (!applied) {
        Dialogs().ShowToast("Toast_game_hint_cant_be_applied", priceArg);
        return;
    }
    UpdateHintsState();
    // Charged once the hint is in place, so a hint that fails costs nothing.
    Progress::HintUsed(*_game, hintType, price);
}

// ---------------------------------------------------------------- can be applied

bool HintController::RandomLetterHintCanBeApplied() const {
    // The limit counts uses, and the second test asks for a slot the hint could open; a slot the
    // player has filled still qualifies.
    return _randomLetterUsages < MaxRandomLetterUsages && !GetMiddleAnswerLetters().empty();
}

bool HintController::FirstAndLastHintHintCanBeApplied() const {
    return _firstAndLastUsages < MaxFirstAndLastUsages && !GetUnblockedAnswerLetters().empty();
}

bool HintController::RemoveRedundantHintCanBeApplied() const {
    return _removeRedundantUsages < MaxRemoveRedundantUsages &&
           !GetUnblockedRedundantRandomLetters().empty();
}

// ---------------------------------------------------------------- the hints

void HintController::ApplyRandomLetterHint() {
    engine::Debug::Log("[HintController] ApplyRandomLetterHint : ");
    const std::vector<AnswerLetter*> candidates = GetMiddleAnswerLetters();
    if (candidates.empty()) {
        return;
    }
    // The index relies on Range leaving out its upper end: with three candidates it has to be 0, 1
    // or 2.
    const int index = engine::Random::Range(0, static_cast<int>(candidates.size()));
    OpenAnswerLetter(*candidates[static_cast<std::size_t>(index)], RandomLetterHintColor);
    ++_randomLetterUsages;
}

void HintController::ApplyFirstAndLastLetterHint() {
    engine::Debug::Log("[HintController] ApplyFirstAndLastLetterHint : ");
    // Front and back are those of the slots still open, not of the word: with slot 1 of five
    // already opened by a hint, this opens slots 2 and 5.
    const std::vector<AnswerLetter*> open = GetUnblockedAnswerLetters();
    if (open.empty()) {
        return;
    }
    // With one open slot both address it: the second takes its tile out and puts one back.
    OpenAnswerLetter(*open.front(), FirstAndLastHintColor);
    OpenAnswerLetter(*open.back(), FirstAndLastHintColor);
    ++_firstAndLastUsages;
}

void HintController::ApplyRemoveRedundantHint(int count) {
    engine::Debug::Log("[HintController] HideRedundantLetters : ");
    std::vector<RandomLetter*> redundant = GetUnblockedRedundantRandomLetters();
    if (redundant.empty()) {
        return;
    }
    // Shuffled so that a count below the number of redundant tiles takes a random choice of them.
    CollectionUtils::Shuffle(redundant);
    for (int handled = 0; handled < count && !redundant.empty(); ++handled) {
        RandomLetter& tile = *redundant.front();
        const BoundLetters bound = _gameController->BoundedLetters();
        if (bound.ContainsValue(tile)) {
            // A hidden tile is never bound: it goes home first.
            _gameController->RemoveAnswerLetter(*CollectionUtils::GetKeyByValue(bound, &tile));
        }
        // A blocked tile is left out of the redundant list from now on, so a later check no longer
        // counts it.
        tile.SetBlocked(true);
        redundant.erase(redundant.begin());
    }
    // One use is counted however many tiles were blocked.
    ++_removeRedundantUsages;
}

void HintController::OpenAllLetters() {
    engine::Debug::Log("[HintController] OpenAllLetters : ");
    // The list is taken once before the loop, while each opening may move tiles between slots.
    for (AnswerLetter* slot : GetUnblockedAnswerLetters()) {
        OpenAnswerLetter(*slot, OpenWordHintColor);
    }
    UpdateHintsState();
}

void HintController::OpenStaticIndexLetters(int count) {
    std::vector<AnswerLetter*> open = GetUnblockedAnswerLetters();
    const int n = static_cast<int>(open.size());
    // The places are indexes into the open slots, in rising order. Seven open slots give 1, 3 and
    // 6, so a count of 2 opens the second and the fourth.
    std::vector<int> places{0, 1, 2};
    if (n >= 5) {
        places = {1, 3, n - 1};
    } else if (n == 4) {
        places = {1, 2, 3};
    }
    int opened = 0;
    for (const int place : places) {
        // Since the places rise, the first one beyond the list ends the loop: with two open slots,
        // places 0 and 1 are opened and place 2 stops it.
        if (open.empty() || count - opened <= 0 || place >= n) {
            break;
        }
        // The place counts in the list as first taken; earlier openings left it.
        const auto at = open.begin() + (place - opened);
        // With six open slots and a count of 3, places 1, 3 and 5 become positions 1, 2 and 3 of
        // the shrinking list, which are still the slots first meant.
        OpenAnswerLetter(**at, UpgradeHintColor);
        open.erase(at);
        ++opened;
    }
}

void HintController::OpenAnswerLetter(AnswerLetter& answerLetter, engine::Color color) {
    // The slot is emptied first, even if it already shows the right letter: AddAnswerLetter
    // refuses a bound slot, and the tile it held becomes free to be chosen below.
    if (_gameController->BoundedLetters().ContainsKey(answerLetter)) {
        _gameController->RemoveAnswerLetter(answerLetter);
    }
    auto open = [&](RandomLetter& tile) {
        // The slot is blocked, not the tile: that is what stops a tap from sending the letter home
        // and takes the slot out of the open list.
        _gameController->AddAnswerLetter(answerLetter, tile);
        answerLetter.SetBlocked(true);
        answerLetter.SetOpenedColor(color);
    };
    const std::vector<RandomLetter*> tiles = Tiles();
    const char16_t wanted = answerLetter.ReqLetter();
    // Exact code units: the look-alike letters of the judging are different letters here.
    BoundLetters bound = _gameController->BoundedLetters();
    // A free tile is preferred, as using it disturbs no other slot.
    for (RandomLetter* tile : tiles) {
        if (tile->Letter() == wanted && !tile->Blocked() && !bound.ContainsValue(*tile)) {
            open(*tile);
            return;
        }
    }
    // Only tiles placed elsewhere carry it: the first in pool order moves, its slot is left empty.
    // One the player placed goes before one a hint opened: that slot holds its own letter, and
    // emptying it would leave a hole no later opening fills (the open-word video's list of open
    // slots was taken before).
    for (const bool fromOpenedSlot : {false, true}) {
        // If the wanted letter sits in opened slot 2 and in the player's slot 4, the first pass
        // skips slot 2 and takes the tile from slot 4. The second pass matters only when opened
        // slots hold the last copies.
        for (RandomLetter* tile : tiles) {
            if (tile->Letter() != wanted || tile->Blocked() || !bound.ContainsValue(*tile)) {
                continue;
            }
            const auto holder = CollectionUtils::GetKeyByValue(bound, tile);
            if (holder->Blocked() != fromOpenedSlot) {
                continue;
            }
            // The old binding has to go first, because AddAnswerLetter throws for a tile that is
            // still bound.
            _gameController->RemoveAnswerLetter(*holder);
            open(*tile);
            return;
        }
    }
}

// ---------------------------------------------------------------- lists

std::vector<RandomLetter*> HintController::Tiles() const {
    // Before Setup there is no pool, and the list is empty.
    return _randomLettersController ? Alive(_randomLettersController->Letters())
                                    : std::vector<RandomLetter*>();
}

std::vector<AnswerLetter*> HintController::Slots() const {
    return _answerLettersController ? Alive(_answerLettersController->Letters())
                                    : std::vector<AnswerLetter*>();
}

// Open means not blocked and shown; such a slot may well hold a letter the player placed.
std::vector<AnswerLetter*> HintController::GetUnblockedAnswerLetters() const {
    std::vector<AnswerLetter*> open;
    for (AnswerLetter* slot : Slots()) {
        if (!slot->Blocked() && slot->gameObject().ActiveSelf()) {
            open.push_back(slot);
        }
    }
    return open;
}

std::vector<AnswerLetter*> HintController::GetMiddleAnswerLetters() const {
    std::vector<AnswerLetter*> middle = GetUnblockedAnswerLetters();
    const std::vector<AnswerLetter*> slots = Slots();
    // The ends are those of the whole slot list, whether or not they are still open. With five
    // slots and slot 2 opened, slots 3 and 4 remain; with one or two slots nothing does.
    if (!slots.empty()) {
        std::erase(middle, slots.front());
        std::erase(middle, slots.back());
    }
    return middle;
}

std::vector<RandomLetter*> HintController::GetUnblockedRedundantRandomLetters() const {
    // A working copy from which each needed letter is struck once, so repeated letters are
    // counted: "ABA" needs two tiles with A.
    std::u16string needed = _localizedChars;
    // A tile in a slot a hint opened holds its letter for good: it is needed whatever its place
    // in the pool, or hiding it would leave a locked slot that no tap can fill.
    std::vector<const RandomLetter*> opened;
    for (const auto& [slot, tile] : _gameController->BoundedLetters()) {
        if (slot.Get() && tile.Get() && slot->Blocked()) {
            if (const auto at = needed.find(tile->Letter()); at != std::u16string::npos) {
                needed.erase(at, 1);
                opened.push_back(tile.Get());
            }
        }
    }
    std::vector<RandomLetter*> redundant;
    // For the answer "AB" and the pool A, B, A, X, the first A and the B are needed, and the
    // second A and X are redundant. If a hint's slot holds the second A, that one was struck off
    // above, and the first A is redundant instead.
    for (RandomLetter* tile : Tiles()) {
        if (std::find(opened.begin(), opened.end(), tile) != opened.end()) {
            continue;
        }
        if (const auto at = needed.find(tile->Letter()); at != std::u16string::npos) {
            needed.erase(at, 1);
        } else if (!tile->Blocked()) {
            redundant.push_back(tile);
        }
    }
    return redundant;
}
