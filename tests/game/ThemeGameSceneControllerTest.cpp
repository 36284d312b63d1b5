#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ThemeSceneFixture.h"
#include "app/Messenger.h"
#include "data/PrefsHelper.h"
#include "engine/Resources.h"
#include "engine/Sprite.h"
#include "engine/Time.h"
#include "game/NormResultDialog.h"
#include "game/RightResultDialog.h"
#include "model/Constants.h"
#include "model/IGame.h"
#include "support/ScopedTempDir.h"
#include "support/TestName.h"

namespace {
namespace fs = std::filesystem;

using game_test::Q;
using State = AnswerLetter::State;

class ThemeGameSceneControllerTest : public game_test::ThemeSceneTest {
protected:
    // Types the answer as a player would; '?' is any letter that is wrong in its slot.
    void TypePattern(const std::u16string& pattern) {
        for (const char16_t c : pattern) {
            if (c == u'?') {
                TypeWrong();
            } else {
                Type(std::u16string(1, c));
            }
        }
    }
    long Judgements() const {
        long count = 0;
        for (const auto& line : harness.LogLines()) {
            count +=
                line.rfind("[ThemeGameSceneController] CheckAnswerAndOpenResultMenu : ", 0) == 0
                    ? 1
                    : 0;
        }
        return count;
    }
    int Progress() const {
        return PrefHashedValContainer::GetInt(Constants::PrefLastQuestion)->Value();
    }
    // The fake clock as the next frame will read it.
    std::int64_t NextFrameTicks() const {
        return harness.NowTicks() +
               static_cast<std::int64_t>(static_cast<double>(harness.Step()) *
                                         static_cast<double>(engine::TicksPerSecond));
    }
};

TEST_F(ThemeGameSceneControllerTest, ShowsTheBalanceAndTheNumberOfEachNewQuestion) {
    Start({Q("CAT"), Q("DOG"), Q("OWL")}, 1, 0);
    EXPECT_EQ(money->DisplayedValue(), 0);
    EXPECT_EQ(harness.TextOf("questionNumber"), "2");
    Controller().TryAgain();
    EXPECT_EQ(harness.TextOf("questionNumber"), "2");
    Controller().Game()->OnCurrentQuestionCompleted();
    Controller().Next();
    EXPECT_EQ(harness.TextOf("questionNumber"), "3");
}

TEST_F(ThemeGameSceneControllerTest, TheStartingCoinsAreOnTheCounterFromTheFirstFrame) {
    Start({Q("CAT")}, 0, 0);
    EXPECT_EQ(money->DisplayedValue(), 200);
}

struct OutcomeCase {
    const char16_t* typed;
    int moneyBefore;
    int moneyAfter;
    int progressAfter;
    const char* dialog;
    State state;  // of every slot but a near answer's differing one
    const char* sound;
};

void PrintTo(const OutcomeCase& c, std::ostream* out) {
    *out << testing_support::TestName(std::string(c.dialog) + " from " +
                                      std::to_string(c.moneyBefore) + " coins");
}

class OutcomeTest : public ThemeGameSceneControllerTest,
                    public ::testing::WithParamInterface<OutcomeCase> {};

// Seven slots: right pays seven coins and moves on; near pays nothing and moves on; wrong takes
// three (3.5 truncated) and stays, never below 0. The dialog starts from the old balance and
// counts to the new one; the judged slots are drawn on top, in order.
TEST_P(OutcomeTest, PaysOrChargesColoursAndOpensItsDialog) {
    const OutcomeCase& c = GetParam();
    Play({Q("GIRAFFE"), Q("OWL")}, 0, c.moneyBefore);
    // What the dialog shows the moment it opens.
    int shownAtOpening = -1;
    harness.Dialogs().AddActiveDialogsCountChangeHandler([&](int) {
        if (ResultDialog* opened = Result()) {
            shownAtOpening = opened->MoneyCounter()->DisplayedValue();
        }
    });
    // Something drawn over the slots until the judging brings them to the front.
    engine::GameObject& cover =
        engine::CreateObject("cover", Slots().front()->gameObject().Parent());
    TypePattern(c.typed);
    EXPECT_EQ(MoneyHelper::GetMoney(), c.moneyAfter);
    EXPECT_EQ(Progress(), c.progressAfter);
    EXPECT_EQ(harness.DialogStack(), std::vector<std::string>{c.dialog});
    ResultDialog* result = Result();
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(shownAtOpening, c.moneyBefore) << "told the old balance";
    harness.Wait(2.5f);
    EXPECT_EQ(result->MoneyCounter()->DisplayedValue(), c.moneyAfter) << "and the new one";
    EXPECT_EQ(money->DisplayedValue(), c.moneyAfter);
    EXPECT_EQ(Played(c.sound), 1);
    EXPECT_FLOAT_EQ(device.started.back().volume, 1.0f);  // 0.5, doubled by the player

    const auto slots = Slots();
    for (std::size_t i = 0; i < slots.size(); ++i) {
        const bool differing = c.state == State::NormRight && c.typed[i] == u'?';
        EXPECT_EQ(slots[i]->LetterState(), differing ? State::NormWrong : c.state) << i;
        EXPECT_EQ(slots[i]->gameObject().SiblingIndex(), cover.SiblingIndex() + 1 + i);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Coins, OutcomeTest,
    ::testing::Values(
        OutcomeCase{u"GIRAFFE", 100, 107, 1, "RightResultDialog", State::Right, "sound_correctly"},
        OutcomeCase{u"GIRAF?E", 100, 100, 1, "NormResultDialog", State::NormRight, "sound_draw"},
        OutcomeCase{u"G?RAF?E", 100, 97, 0, "WrongResultDialog", State::Wrong, "sound_game_over"},
        OutcomeCase{u"???????", 2, 0, 0, "WrongResultDialog", State::Wrong, "sound_game_over"}),
    ::testing::PrintToStringParamName());

TEST(WrongAnswerChargeTest, IsHalfTheSlotsTruncated) {
    const std::vector<std::pair<int, int>> cases{{1, 0}, {2, 1}, {3, 1}, {7, 3}, {20, 10}};
    for (const auto& [slots, charge] : cases) {
        EXPECT_EQ(ThemeGameSceneController::WrongAnswerCharge(slots), charge) << slots;
    }
}

struct OrderCase {
    QuestionType type;
    const char* dialog;
};

void PrintTo(const OrderCase& c, std::ostream* out) {
    *out << testing_support::TestName(QuestionTypeName(c.type));
}

class WordOrderTest : public ThemeGameSceneControllerTest,
                      public ::testing::WithParamInterface<OrderCase> {};

// Only a Face question takes the words in a rotated order.
TEST_P(WordOrderTest, RotatedWordsAreRightOnAFaceQuestionOnly) {
    Play({Q("CAT|DOG", GetParam().type, "face_cat_dog")});
    TypePattern(u"DOGCAT");
    EXPECT_EQ(harness.DialogStack(), std::vector<std::string>{GetParam().dialog});
}

INSTANTIATE_TEST_SUITE_P(Types, WordOrderTest,
                         ::testing::Values(OrderCase{QuestionType::Face, "RightResultDialog"},
                                           OrderCase{QuestionType::Shadow, "WrongResultDialog"}),
                         ::testing::PrintToStringParamName());

// Near in a rotated order: each typed word is coloured against the word it was matched with,
// so only the one differing letter is marked.
TEST_F(ThemeGameSceneControllerTest, ARotatedNearAnswerMarksOnlyTheDifferingLetter) {
    Play({Q("CAT|DOG", QuestionType::Face, "face_cat_dog")});
    TypePattern(u"DOGCA?");
    EXPECT_EQ(harness.DialogStack(), std::vector<std::string>{"NormResultDialog"});
    EXPECT_EQ(States(), (std::vector<State>{State::NormRight, State::NormRight, State::NormRight,
                                            State::NormRight, State::NormRight, State::NormWrong}));
    EXPECT_TRUE(Slots()[5]->gameObject().Find("cross")->ActiveSelf());
}

struct LookAlikeCase {
    const char16_t* typed;
    const char* dialog;
    std::vector<State> states;
};

void PrintTo(const LookAlikeCase& c, std::ostream* out) {
    *out << c.dialog;
}

class LookAlikeTest : public ThemeGameSceneControllerTest,
                      public ::testing::WithParamInterface<LookAlikeCase> {};

// З typed for Э (and the reverse) counts as the same letter in the judging, not in the colours.
TEST_P(LookAlikeTest, ZeAndEAreOneLetterOnlyToTheJudging) {
    Play({Q("ЭЗОП")});
    TypePattern(GetParam().typed);
    EXPECT_EQ(harness.DialogStack(), std::vector<std::string>{GetParam().dialog});
    EXPECT_EQ(States(), GetParam().states);
}

INSTANTIATE_TEST_SUITE_P(Letters, LookAlikeTest,
                         ::testing::Values(LookAlikeCase{u"ЗЭОП", "RightResultDialog",
                                                         std::vector<State>(4, State::Right)},
                                           LookAlikeCase{u"ЗЭО?",
                                                         "NormResultDialog",
                                                         {State::NormWrong, State::NormWrong,
                                                          State::NormRight, State::NormWrong}}),
                         ::testing::PrintToStringParamName());

// A Missing question whose solved picture does not decode is judged all the same: the picture's
// error is logged, and the answer passes as usual.
TEST_F(ThemeGameSceneControllerTest, ASolvedPictureThatDoesNotDecodeIsLoggedAndTheAnswerJudged) {
    const testing_support::ScopedTempDir resources("pq-broken-ok");
    fs::copy(fs::path(PICQUIZ_RESOURCES_DIR) / "questions", resources / "questions",
             fs::copy_options::recursive);
    resources.Write("questions/images/missing_candles_ok.jpg", "\xff\xd8 not the rest of a jpeg");
    engine::Resources::SetRoot(resources.Path());
    Play({Q("CANDLES", QuestionType::Missing, "missing_candles"), Q("OWL")});
    TypePattern(u"CANDLES");
    EXPECT_TRUE(harness.LogContains(
        "[ThemeGameSceneController] OnRightAnswer : [QIC] Setup : cannot decode the picture "
        "'questions/images/missing_candles_ok.jpg'"));
    harness.Wait(ThemeGameSceneController::SolvedPictureSeconds + 0.1f);
    EXPECT_FALSE(Controller().Disabled());
    EXPECT_EQ(harness.DialogStack(), std::vector<std::string>{"RightResultDialog"});
    EXPECT_EQ(Progress(), 1);
}

// A Missing question shows its solved picture for two seconds first; meanwhile nothing is
// judged, however the slots are filled. Afterwards each complete filling judges again.
TEST_F(ThemeGameSceneControllerTest, NothingIsJudgedDuringTheSolvedPicturesPause) {
    Play({Q("CANDLES", QuestionType::Missing, "missing_candles"), Q("OWL")});
    TypePattern(u"CANDLES");
    EXPECT_EQ(Played("sound_correctly"), 1);
    EXPECT_TRUE(Controller().Disabled());
    const auto* picture = harness.Find("picture").GetComponent<engine::SpriteView>();
    EXPECT_EQ(picture->GetSprite()->Name(), "missing_candles_ok");
    EXPECT_TRUE(harness.DialogStack().empty());
    EXPECT_EQ(Progress(), 0);

    const long judged = Judgements();
    Controller().CheckAnswerAndOpenResultMenu();
    AnswerLetter& last = *Slots().back();
    RandomLetter& tile = *Controller().BoundedLetters().Find(last);
    Controller().RemoveAnswerLetter(last);
    Controller().AddAnswerLetter(last, tile);
    harness.Wait(0.2f);
    EXPECT_EQ(Judgements(), judged);

    harness.Wait(2.0f);
    EXPECT_FALSE(Controller().Disabled());
    EXPECT_EQ(harness.DialogStack(), std::vector<std::string>{"RightResultDialog"});
    EXPECT_EQ(Progress(), 1);
    EXPECT_EQ(MoneyHelper::GetMoney(), 107);

    // Filled again afterwards, the solved answer shows its result again, paying nothing more.
    harness.Dialogs().PopDialog();
    Controller().RemoveAnswerLetter(last);
    Controller().AddAnswerLetter(last, tile);
    harness.Wait(0.2f);
    EXPECT_EQ(Judgements(), judged + 1);
    EXPECT_EQ(harness.DialogStack(), std::vector<std::string>{"RightResultDialog"});
    EXPECT_EQ(Progress(), 1);
    EXPECT_EQ(MoneyHelper::GetMoney(), 107);
}

// The back key closes the result dialog and leaves the solved answer on screen: filled again,
// it shows the same result without paying again or passing the next question.
TEST_F(ThemeGameSceneControllerTest, ASolvedAnswerFilledAgainShowsItsResultOnly) {
    Play({Q("OWL"), Q("DOG"), Q("CAT")}, 0, 100);
    TypePattern(u"OW?");
    ASSERT_EQ(harness.DialogStack(), std::vector<std::string>{"NormResultDialog"});
    harness.PressBack();
    EXPECT_TRUE(harness.DialogStack().empty());
    harness.Tap(Slots()[2]->gameObject());
    harness.Wait(0.2f);
    Type(u"L");
    EXPECT_EQ(harness.DialogStack(), std::vector<std::string>{"NormResultDialog"});
    EXPECT_EQ(Progress(), 1);
    EXPECT_EQ(MoneyHelper::GetMoney(), 100);
    EXPECT_EQ(harness.TextOf("playedNumber"), "1");
    harness.Tap("nextButton");
    EXPECT_EQ(Controller().CurrentQuestion()->Name(), "q_DOG");
}

struct LockCase {
    const char* name;
    std::int64_t storedFromNow;  // ticks relative to the clock at the start; none: never stored
    bool hasStored;
    bool locked;
    const char* countdown;
};

void PrintTo(const LockCase& c, std::ostream* out) {
    *out << testing_support::TestName(c.name);
}

class OpenWordLockTest : public ThemeGameSceneControllerTest,
                         public ::testing::WithParamInterface<LockCase> {};

// The offer is locked for an hour after "open_word_time": exactly an hour later it is back,
// one tick less it is not. A time in the future (the clock was set back) locks it for an hour
// from now at most, and is stored so.
TEST_P(OpenWordLockTest, TheOfferIsLockedForAnHour) {
    const LockCase& c = GetParam();
    const std::int64_t now = NextFrameTicks();
    if (c.hasStored) {
        PrefsHelper::SetTime(ThemeGameSceneController::OpenWordTimerPref, now + c.storedFromNow);
    }
    Start({Q("CAT")});
    EXPECT_EQ(Controller().OpenWordLocked(), c.locked);
    EXPECT_EQ(ButtonOf("openWordButton").Interactable(), !c.locked);
    harness.Frames(1);
    EXPECT_EQ(harness.TextOf("openWordCountdown"), c.countdown);
    if (c.storedFromNow > 0) {
        EXPECT_EQ(PrefsHelper::GetTime(ThemeGameSceneController::OpenWordTimerPref), now);
    }
}

constexpr std::int64_t Hour = ThemeGameSceneController::OpenWordBlockTimeTicks;
INSTANTIATE_TEST_SUITE_P(
    Times, OpenWordLockTest,
    ::testing::Values(LockCase{"never", 0, false, false, ""},
                      LockCase{"an hour ago", -Hour, true, false, ""},
                      LockCase{"an hour less a tick", -Hour + 1, true, true, ""},
                      LockCase{"59 minutes ago", -59 * engine::TicksPerMinute, true, true, "01:00"},
                      LockCase{"five hours ahead", 5 * Hour, true, true, "60:00"}),
    ::testing::PrintToStringParamName());

// The countdown's end gives the offer back.
TEST_F(ThemeGameSceneControllerTest, TheOfferComesBackWhenTheCountdownEnds) {
    PrefsHelper::SetTime(ThemeGameSceneController::OpenWordTimerPref,
                         NextFrameTicks() - Hour + 2 * engine::TicksPerSecond);
    Start({Q("CAT")});
    EXPECT_FALSE(ButtonOf("openWordButton").Interactable());
    harness.Wait(2.5f);
    EXPECT_TRUE(ButtonOf("openWordButton").Interactable());
    EXPECT_EQ(harness.TextOf("openWordCountdown"), "");
}

// With no ads service or no video ready, yes does nothing and the offer stays.
TEST_F(ThemeGameSceneControllerTest, NoVideoReadyLeavesTheOfferAsItWas) {
    Play({Q("CAT")});
    harness.Tap("openWordButton");
    EXPECT_EQ(harness.DialogStack(), std::vector<std::string>{"TwoButtonsDialog"});
    EXPECT_EQ(harness.TextOf("SceneRoot/Canvas/TwoButtonsDialog/panel/title"), "Open the answer?");
    harness.Tap("yesButton");
    harness.Frames(2);
    EXPECT_EQ(ShownLetters(), u"___");
    EXPECT_TRUE(ButtonOf("openWordButton").Interactable());
    EXPECT_FALSE(harness.Prefs().HasKey(ThemeGameSceneController::OpenWordTimerPref));
}

TEST_F(ThemeGameSceneControllerTest, SharingAsksFirstThenSharesTheQuestion) {
    Play({Q("CAT")});
    harness.Tap("shareButton");
    EXPECT_EQ(harness.TextOf("SceneRoot/Canvas/TwoButtonsDialog/panel/title"), "Ask a friend");
    EXPECT_FALSE(harness.LogContains("[CommonScene] ShareScreenshot"));
    harness.Tap("yesButton");
    EXPECT_TRUE(
        harness.LogContains("[CommonScene] ShareScreenshot : text='Can you help me with this "
                            "one in Picture Quiz? \"Whose shadow?\""));
}

// The counter follows "DataUpdated" while the scene lives; the listener goes with the scene.
TEST_F(ThemeGameSceneControllerTest, TheCounterFollowsDataUpdatedUntilTheSceneGoes) {
    Play({Q("CAT")}, 0, 40);
    PrefHashedValContainer::GetInt(MoneyHelper::PrefMoney)->SetValue(45);
    Messenger::Broadcast(Constants::BroadcastDataUpdated);
    EXPECT_EQ(money->DisplayedValue(), 40);
    harness.Wait(0.2f);
    EXPECT_EQ(money->DisplayedValue(), 45);
    EXPECT_EQ(Messenger::ListenerCount(Constants::BroadcastDataUpdated), 1u);
    harness.Engine().LoadSceneNow("MainMenu");
    EXPECT_EQ(Messenger::ListenerCount(Constants::BroadcastDataUpdated), 0u);
    Messenger::Broadcast(Constants::BroadcastDataUpdated);  // nobody is left to call
}

}  // namespace
