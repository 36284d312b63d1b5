#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "ThemeSceneFixture.h"
#include "app/Messenger.h"
#include "localization/Utf.h"
#include "model/Constants.h"
#include "model/IGame.h"
#include "support/TestName.h"

namespace {

using game_test::Q;

class HintControllerTest : public game_test::ThemeSceneTest {
protected:
    // Letters of the tiles still in play (not hidden), sorted.
    std::u16string PlayableLetters() const {
        std::u16string letters;
        for (const auto& tile : Tiles()) {
            if (!tile->Blocked()) {
                letters += tile->Letter();
            }
        }
        std::sort(letters.begin(), letters.end());
        return letters;
    }
    // Hides every tile of the letter but the first, so that only one carries it.
    RandomLetter& OnlyTileOf(char16_t letter) {
        RandomLetter* first = nullptr;
        for (const auto& tile : Tiles()) {
            if (tile->Letter() == letter) {
                if (first) {
                    tile->SetBlocked(true);
                } else {
                    first = tile.Get();
                }
            }
        }
        return *first;
    }
    // Hides a free tile that does not carry the letter, and returns it.
    RandomLetter& FreeTileOtherThan(char16_t letter) {
        const auto bound = Controller().BoundedLetters();
        for (const auto& tile : Tiles()) {
            if (tile->Letter() != letter && !tile->Blocked() && !bound.ContainsValue(*tile)) {
                return *tile;
            }
        }
        throw std::runtime_error("no such tile");
    }
};

int moneyAtBroadcast = -1;
void RecordBroadcast() {
    moneyAtBroadcast = MoneyHelper::GetMoney();
}

struct PurchaseCase {
    const char* button;
    HintType type;
    const char* title;
    const char* message;
    int price;
};

void PrintTo(const PurchaseCase& c, std::ostream* out) {
    *out << c.button;
}

class HintPurchaseTest : public HintControllerTest,
                         public ::testing::WithParamInterface<PurchaseCase> {};

// Each button asks first, naming the price; yes applies the hint, then charges it, then the
// counter follows the broadcast.
TEST_P(HintPurchaseTest, AsksWithThePriceThenAppliesAndCharges) {
    const PurchaseCase& c = GetParam();
    Play({Q("ELEPHANT"), Q("GIRAFFE")}, 0, 500);
    moneyAtBroadcast = -1;
    Messenger::AddListener(Constants::BroadcastDataUpdated, OnBroadcast(&RecordBroadcast));
    harness.Tap(c.button);
    ASSERT_EQ(harness.DialogStack(), std::vector<std::string>{"TwoButtonsDialog"});
    EXPECT_EQ(harness.TextOf("SceneRoot/Canvas/TwoButtonsDialog/panel/title"), c.title);
    EXPECT_EQ(harness.TextOf("SceneRoot/Canvas/TwoButtonsDialog/panel/message"), c.message);
    EXPECT_EQ(MoneyHelper::GetMoney(), 500);  // nothing yet
    harness.Tap("yesButton");
    harness.Wait(0.2f);
    EXPECT_EQ(MoneyHelper::GetMoney(), 500 - c.price);
    EXPECT_EQ(moneyAtBroadcast, 500 - c.price) << "charged, then broadcast";
    EXPECT_EQ(money->GetRealValue(), 500 - c.price);  // the counter counts to the new balance
    EXPECT_FALSE(ButtonOf(c.button).Interactable()) << "once per question";
    const auto slots = Slots();
    const bool opened =
        std::any_of(slots.begin(), slots.end(), [](const auto& slot) { return slot->Blocked(); });
    EXPECT_EQ(opened, c.type != HintType::RemoveRedundant);
    if (c.type == HintType::RemoveRedundant) {
        EXPECT_EQ(PlayableLetters(), u"AEEHLNPT");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Hints, HintPurchaseTest,
    ::testing::Values(PurchaseCase{"randomLetterButton", HintType::RandomLetter, "Random letter",
                                   "Open one random letter of the answer for 30 coins?", 30},
                      PurchaseCase{"firstAndLastButton", HintType::FirstAndLast, "First and last",
                                   "Open the first and the last letters for 50 coins?", 50},
                      PurchaseCase{"removeRedundantButton", HintType::RemoveRedundant,
                                   "Remove extra letters",
                                   "Remove every letter the answer does not need for 100 coins?",
                                   100}),
    ::testing::PrintToStringParamName());

// The balance is tested first: a hint that could not be applied anyway is refused for coins.
TEST_F(HintControllerTest, TooFewCoinsComeBeforeNotApplicable) {
    Play({Q("OX")}, 0, 29);  // two letters: no random letter ever
    EXPECT_FALSE(ButtonOf("randomLetterButton").Interactable());
    Hints().TryUseHint(HintType::RandomLetter);
    EXPECT_EQ(harness.ToastText(), "Not enough coins: this hint costs 30.");
    PrefHashedValContainer::GetInt(MoneyHelper::PrefMoney)->SetValue(30);
    Hints().TryUseHint(HintType::RandomLetter);
    EXPECT_EQ(harness.ToastText(), "This hint can't be used right now.");
    EXPECT_EQ(MoneyHelper::GetMoney(), 30);
    EXPECT_TRUE(harness.LogContains("[HintController] TryUseHint : RandomLetter"));
}

TEST_F(HintControllerTest, ABalanceEqualToThePriceBuysTheHintAndLeavesNothing) {
    Play({Q("ELEPHANT")}, 0, 50);
    Hints().TryUseHint(HintType::FirstAndLast);
    harness.Wait(0.2f);
    EXPECT_EQ(MoneyHelper::GetMoney(), 0);
    EXPECT_EQ(ShownLetters(), u"E______T");
    EXPECT_TRUE(Slots().front()->Blocked());
    EXPECT_EQ(Slots().front()->Text()->GetColor(), HintController::FirstAndLastHintColor);
}

// Each hint once per question: a second purchase is refused (its button is off too); a retry
// keeps the use, the next question gives it back.
TEST_F(HintControllerTest, EachHintWorksOncePerQuestion) {
    Play({Q("ELEPHANT"), Q("GIRAFFE")}, 0, 1000);
    Hints().TryUseHint(HintType::RandomLetter);
    harness.Wait(0.2f);
    EXPECT_EQ(MoneyHelper::GetMoney(), 970);
    Hints().TryUseHint(HintType::RandomLetter);
    EXPECT_EQ(harness.ToastText(), "This hint can't be used right now.");
    EXPECT_EQ(MoneyHelper::GetMoney(), 970);
    EXPECT_FALSE(ButtonOf("randomLetterButton").Interactable());

    Controller().TryAgain();
    EXPECT_EQ(Hints().RandomLetterUsages(), 1);
    EXPECT_FALSE(ButtonOf("randomLetterButton").Interactable());

    Controller().Game()->OnCurrentQuestionCompleted();
    Controller().Next();
    EXPECT_EQ(Hints().RandomLetterUsages(), 0);
    EXPECT_TRUE(ButtonOf("randomLetterButton").Interactable());
}

// A random letter is never the answer's first or last slot.
TEST_F(HintControllerTest, ARandomLetterIsNeverTheFirstOrTheLast) {
    Play({Q("CAT")}, 0, 1000);
    Hints().TryUseHint(HintType::RandomLetter);
    harness.Wait(0.2f);
    EXPECT_EQ(ShownLetters(), u"_A_");
    EXPECT_EQ(Slots()[1]->Text()->GetColor(), HintController::RandomLetterHintColor);
    // Its only middle slot is open now: the first and the last alone do not make it applicable.
    Controller().TryAgain();
    Hints().ResetUsages();
    EXPECT_FALSE(ButtonOf("randomLetterButton").Interactable());
    EXPECT_TRUE(ButtonOf("firstAndLastButton").Interactable());
}

// Opening a slot that holds a wrong tile sends that tile home and brings the right letter.
TEST_F(HintControllerTest, OpeningASlotReplacesAWrongTile) {
    Play({Q("CAT")}, 0, 1000);
    RandomLetter& wrong = FreeTileOtherThan(u'C');
    harness.Tap(wrong.gameObject());
    harness.Wait(0.2f);
    Hints().TryUseHint(HintType::FirstAndLast);
    harness.Wait(0.2f);
    EXPECT_EQ(ShownLetters(), u"C_T");
    EXPECT_FALSE(Controller().BoundedLetters().ContainsValue(wrong));
    EXPECT_TRUE(wrong.Text()->gameObject().ActiveSelf()) << "back in the pool";
}

// The only tile with the letter sits in another slot: it moves, and that slot is left empty.
TEST_F(HintControllerTest, AnOpenedSlotTakesTheTileFromAnotherSlot) {
    Play({Q("CAT")}, 0, 1000);
    RandomLetter& onlyA = OnlyTileOf(u'A');
    Controller().AddAnswerLetter(*Slots()[0], onlyA);  // the player put the A first
    harness.Wait(0.2f);
    EXPECT_EQ(ShownLetters(), u"A__");
    Hints().TryUseHint(HintType::RandomLetter);  // the middle slot, A
    harness.Wait(0.2f);
    EXPECT_EQ(ShownLetters(), u"_A_");
    EXPECT_EQ(Controller().BoundedLetters().Find(*Slots()[1]), &onlyA);
    EXPECT_FALSE(Controller().BoundedLetters().ContainsKey(*Slots()[0]));
    EXPECT_FALSE(Slots()[0]->Blocked());
}

// The letter a slot needs sits in a hint-opened slot and in a slot where the player put it by
// mistake: the mistaken one moves, and the opened slot keeps its letter (the video opens the whole
// word, not all of it but one hole).
TEST_F(HintControllerTest, AnOpenedSlotKeepsItsTileWhenAMisplacedOneCarriesTheLetter) {
    Play({Q("AAB")}, 0, 1000);
    std::vector<RandomLetter*> as;
    for (const auto& tile : Tiles()) {
        if (tile->Letter() == u'A') {
            if (as.size() < 2) {
                as.push_back(tile.Get());
            } else {
                tile->SetBlocked(true);  // two tiles carry A, the first in pool order first
            }
        }
    }
    ASSERT_EQ(as.size(), 2u);
    Controller().AddAnswerLetter(*Slots()[0], *as[0]);
    Slots()[0]->SetBlocked(true);                       // opened by a hint
    Controller().AddAnswerLetter(*Slots()[2], *as[1]);  // an A in the B's slot
    harness.Wait(0.2f);
    Hints().OpenAllLetters();
    harness.Wait(0.2f);
    EXPECT_EQ(ShownLetters(), u"AAB");
    EXPECT_EQ(Controller().BoundedLetters().Find(*Slots()[0]), as[0]);
    EXPECT_EQ(Controller().BoundedLetters().Find(*Slots()[1]), as[1]);
}

// Remove redundant takes back wrong letters the player placed, hides them, and leaves exactly
// the letters the answer needs; it cannot be applied again.
TEST_F(HintControllerTest, RemoveRedundantLeavesExactlyTheNeededLetters) {
    Play({Q("APPLE")}, 0, 1000);
    RandomLetter& wrong = FreeTileOtherThan(u'A');
    harness.Tap(wrong.gameObject());
    harness.Wait(0.2f);
    ASSERT_NE(PlayableLetters(), u"AELPP");
    Hints().TryUseHint(HintType::RemoveRedundant);
    harness.Wait(0.2f);
    EXPECT_EQ(PlayableLetters(), u"AELPP");
    EXPECT_TRUE(wrong.Blocked());
    EXPECT_TRUE(Controller().BoundedLetters().empty());
    EXPECT_EQ(wrong.Text()->Text(), "") << "a hidden tile shows nothing";
    EXPECT_FALSE(ButtonOf("removeRedundantButton").Interactable());
    EXPECT_TRUE(harness.LogContains("[HintController] HideRedundantLetters : "));
}

// The tiles of the OX question that carry X, at least two: a later one is made when the pool
// has one.
std::vector<RandomLetter*> TwoXTiles(const std::vector<engine::Handle<RandomLetter>>& tiles) {
    std::vector<RandomLetter*> xs;
    for (const auto& tile : tiles) {
        if (tile->Letter() == u'X') {
            xs.push_back(tile.Get());
        }
    }
    if (xs.size() < 2) {
        for (auto it = tiles.rbegin(); it != tiles.rend(); ++it) {
            if ((*it)->Letter() != u'X' && (*it)->Letter() != u'O') {
                (*it)->SetLetter(u'X');
                xs.push_back(it->Get());
                break;
            }
        }
    }
    return xs;
}

// A tile with a needed letter beyond the needed count is redundant even in a slot the player
// filled; the earliest tiles in pool order are the needed ones.
TEST_F(HintControllerTest, NeededLettersAreTakenByTheEarliestTiles) {
    Play({Q("OX")}, 0, 1000);
    const std::vector<RandomLetter*> xs = TwoXTiles(Tiles());
    ASSERT_GE(xs.size(), 2u);
    Controller().AddAnswerLetter(*Slots()[1], *xs.back());  // the later X, in the X slot
    harness.Wait(0.2f);
    Hints().ApplyRemoveRedundantHint(20);
    harness.Wait(0.2f);
    EXPECT_TRUE(xs.back()->Blocked());
    EXPECT_FALSE(xs.front()->Blocked());
    EXPECT_EQ(ShownLetters(), u"__");
}

// ...but not in a slot a hint opened: that slot is locked, and emptying it would leave a hole
// no tap fills.
TEST_F(HintControllerTest, ATileInAnOpenedSlotIsNeverRedundant) {
    Play({Q("OX")}, 0, 1000);
    const std::vector<RandomLetter*> xs = TwoXTiles(Tiles());
    ASSERT_GE(xs.size(), 2u);
    Controller().AddAnswerLetter(*Slots()[1], *xs.back());
    Slots()[1]->SetBlocked(true);  // opened by a hint
    harness.Wait(0.2f);
    Hints().ApplyRemoveRedundantHint(20);
    harness.Wait(0.2f);
    EXPECT_FALSE(xs.back()->Blocked());
    EXPECT_TRUE(xs.front()->Blocked());
    EXPECT_EQ(Controller().BoundedLetters().Find(*Slots()[1]), xs.back());
    EXPECT_EQ(ShownLetters(), u"_X");
    EXPECT_EQ(PlayableLetters(), u"OX");
}

// The video's opening: every open slot, in the open-word colour, free and without a use; the
// last landing judges the answer.
TEST_F(HintControllerTest, OpenAllLettersOpensEverySlotForFree) {
    Play({Q("FOX|OWL", QuestionType::Face, "face_cat_dog")}, 0, 100);
    Hints().OpenAllLetters();
    harness.Wait(0.2f);
    EXPECT_EQ(ShownLetters(), u"FOXOWL");
    EXPECT_EQ(MoneyHelper::GetMoney(), 106);  // judged right: one coin a slot, nothing charged
    EXPECT_EQ(Hints().FirstAndLastUsages(), 0);
    ASSERT_NE(Result(), nullptr);
    EXPECT_TRUE(harness.LogContains("[HintController] OpenAllLetters : "));
}

struct StaticIndexCase {
    const char* answer;
    int count;
    const char16_t* shown;
};

void PrintTo(const StaticIndexCase& c, std::ostream* out) {
    *out << testing_support::TestName(std::string(c.answer) + " " + std::to_string(c.count));
}

class OpenStaticIndexTest : public HintControllerTest,
                            public ::testing::WithParamInterface<StaticIndexCase> {};

TEST_P(OpenStaticIndexTest, OpensTheFixedPlaces) {
    Play({Q(GetParam().answer)}, 0, 100);
    Hints().OpenStaticIndexLetters(GetParam().count);
    harness.Wait(0.2f);
    EXPECT_EQ(ShownLetters(), GetParam().shown);
    EXPECT_EQ(MoneyHelper::GetMoney(), 100);
    if (Slots()[1]->Blocked()) {
        EXPECT_EQ(Slots()[1]->Text()->GetColor(), HintController::UpgradeHintColor);
    }
}

// Places 1, 3 and n - 1 of five or more open slots; 1, 2, 3 of four; 0, 1, 2 of fewer; each
// taken from the list as it stands after the earlier openings.
INSTANTIATE_TEST_SUITE_P(Places, OpenStaticIndexTest,
                         ::testing::Values(StaticIndexCase{"GIRAFFE", 3, u"_I_A__E"},
                                           StaticIndexCase{"GIRAFFE", 2, u"_I_A___"},
                                           StaticIndexCase{"FROG", 2, u"_RO_"},
                                           StaticIndexCase{"OWL", 2, u"OW_"},
                                           StaticIndexCase{"OX", 1, u"O_"},
                                           StaticIndexCase{"OWL", 0, u"___"}),
                         ::testing::PrintToStringParamName());

TEST_F(HintControllerTest, AHintTypeOutsideTheEnumerationIsRefused) {
    Play({Q("CAT")}, 0, 1000);
    try {
        Hints().TryUseHint(static_cast<HintType>(7));
        FAIL() << "no error";
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "hintType");
    }
    EXPECT_EQ(MoneyHelper::GetMoney(), 1000);
}

}  // namespace
