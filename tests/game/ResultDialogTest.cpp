/*
 * Checks the dialogs that follow a right, a near and a wrong answer: the coin counter and its
 * flying tokens, the question number, the ways on from the dialog, and the skip with its hour-long
 * lock. Some tests open a dialog directly with a balance before and after, which gives them exact
 * sums; the others play a question by typing letters and let the game open the dialog. Time moves
 * when a test runs frames, waits or advances the clock, so that animations and countdowns can be
 * checked at chosen moments. Progress, money and the time of the last skip are read from the
 * stored preferences.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ThemeSceneFixture.h"
#include "data/PrefsHelper.h"
#include "engine/Time.h"
#include "game/NormResultDialog.h"
#include "game/RightResultDialog.h"
#include "model/Constants.h"
#include "model/ThemeGame.h"

namespace {

using game_test::Q;

class ResultDialogTest : public game_test::ThemeSceneTest {
protected:
    // The coin tokens flying now: copies of the template under the dialog, in slot order.
    std::vector<engine::GameObject*> Tokens(const ResultDialog& dialog) const {
        // Copies carry the template's name, so the name alone is not enough: the active check
        // leaves out the template, and the pending check leaves out tokens that are already on
        // their way to being destroyed.
        std::vector<engine::GameObject*> tokens;
        const engine::GameObject& root = dialog.gameObject();
        for (std::size_t i = 0; i < root.ChildCount(); ++i) {
            engine::GameObject& child = root.Child(i);
            if (child.Name() == "coinToken" && child.ActiveSelf() && !child.IsDestroyPending()) {
                tokens.push_back(&child);
            }
        }
        return tokens;
    }
    // Reads the answer slots of the question being played, so Play has to come first. The
    // right-answer dialog sends one token from each slot.
    IResultDialog::AnswerLetters Letters() const {
        IResultDialog::AnswerLetters letters;
        for (const auto& slot : Slots()) {
            letters.push_back(slot.Get());
        }
        return letters;
    }
    void SetMoney(int value) {
        PrefHashedValContainer::GetInt(MoneyHelper::PrefMoney)->SetValue(value);
    }
    // The stored question index: 0 while the first question is open, 1 once it counts as done.
    int Progress() const {
        return PrefHashedValContainer::GetInt(Constants::PrefLastQuestion)->Value();
    }
    // Runs frames, recording each change of the counter's target.
    std::vector<int> TargetsWhile(const CounterText& counter, float seconds) {
        // The list starts with the target at the time of the call. Sampling happens once a frame,
        // so two changes within one frame would be recorded as one.
        std::vector<int> targets{counter.GetRealValue()};
        const double until = engine::Time::GameTime() + static_cast<double>(seconds);
        while (engine::Time::GameTime() < until) {
            harness.Frames(1);
            if (counter.GetRealValue() != targets.back()) {
                targets.push_back(counter.GetRealValue());
            }
        }
        return targets;
    }
};

// Five slots, 100 coins before and 105 after: the counter shows 100; the tokens leave 0.05 s
// apart in slot order, fly a second to 0.9 left of the counter growing, then shrinking; each
// arrival moves the counter's target on by one, the last to the balance.
TEST_F(ResultDialogTest, CoinTokensLeaveInTurnAndCountTheCounterUp) {
    // The stored balance is already the one after the win, 105; the dialog is told both sums and
    // starts its counter from the old one.
    Play({Q("APPLE"), Q("OWL")}, 0, 105);
    harness.Dialogs().OpenRightAnswerDialog(std::make_shared<ThemeGame>(), 100, 105, Letters());
    auto* dialog = Result<RightResultDialog>();
    ASSERT_NE(dialog, nullptr);
    const double shownAt = engine::Time::GameTime();
    const CounterText& counter = *dialog->MoneyCounter();
    EXPECT_EQ(counter.DisplayedValue(), 100);
    ASSERT_EQ(Tokens(*dialog).size(), 5u);
    EXPECT_EQ(dialog->TokensInFlight(), 5);

    // Kept as keys for the maps below. Tokens may be destroyed during the loop, so afterwards
    // these pointers are compared but not followed.
    const std::vector<engine::GameObject*> tokens = Tokens(*dialog);
    const engine::Vec3 counterAt = counter.gameObject().Position();
    std::map<engine::GameObject*, double> left;
    std::map<engine::GameObject*, float> largest;
    std::map<engine::GameObject*, engine::Vec3> lastAt;
    std::map<engine::GameObject*, float> lastScale;
    std::vector<int> targets{counter.GetRealValue()};
    // The last of five tokens leaves at 4 * 0.05 = 0.2 s and lands a second later, at about 1.2 s,
    // so 1.6 s covers the whole flight with some to spare.
    while (engine::Time::GameTime() < shownAt + 1.6) {
        harness.Frames(1);
        for (engine::GameObject* token : Tokens(*dialog)) {
            const float scale = token->LocalScale().x;
            // All five tokens exist from the start but wait at scale zero, so the first frame with
            // a positive scale marks the departure.
            if (scale > 0.0f && !left.count(token)) {
                left[token] = engine::Time::GameTime() - shownAt;
            }
            largest[token] = std::max(largest[token], scale);
            // Overwritten each frame while the token is listed, so what remains is its place and
            // size in the last frame before it vanished.
            lastAt[token] = token->Position();
            lastScale[token] = scale;
        }
        if (counter.GetRealValue() != targets.back()) {
            targets.push_back(counter.GetRealValue());
        }
    }
    const auto frame = static_cast<double>(harness.Step());
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        ASSERT_TRUE(left.count(tokens[i])) << i;
        // Departures are seen at frame boundaries, hence the tolerance of one and a half frames.
        // Token 4, for example, is due 0.2 s after token 0.
        EXPECT_NEAR(left[tokens[i]] - left[tokens[0]], 0.05 * static_cast<double>(i), 1.5 * frame)
            << "token " << i;
        EXPECT_NEAR(largest[tokens[i]], 1.5f, 0.05f);
        EXPECT_NEAR(lastScale[tokens[i]], 0.5f, 0.05f);
        EXPECT_NEAR(lastAt[tokens[i]].x, counterAt.x - ResultDialog::TokenLandingOffset, 1e-4f);
        EXPECT_NEAR(lastAt[tokens[i]].y, counterAt.y, 1e-4f);
    }
    EXPECT_LE(left[tokens[0]], 2.0 * frame) << "the first leaves at the first frame";
    // Five arrivals raise the target one coin at a time, with no step skipped or repeated.
    EXPECT_EQ(targets, (std::vector<int>{100, 101, 102, 103, 104, 105}));
    EXPECT_EQ(dialog->TokensInFlight(), 0);
    EXPECT_EQ(counter.DisplayedValue(), 105);
}

// The last token sets the true balance, whatever the number of slots.
TEST_F(ResultDialogTest, TheLastTokenSetsTheTrueBalance) {
    Play({Q("APPLE")}, 0, 103);
    harness.Dialogs().OpenRightAnswerDialog(std::make_shared<ThemeGame>(), 100, 103, Letters());
    const CounterText& counter = *Result()->MoneyCounter();
    // Five slots send five tokens for a win of three coins. The first four arrivals count 101 to
    // 104, past the balance, and the fifth puts the target at 103.
    EXPECT_EQ(TargetsWhile(counter, 1.6f), (std::vector<int>{100, 101, 102, 103, 104, 103}));
    // The displayed number follows the target with a delay, so it gets time to settle.
    harness.Wait(2.0f);
    EXPECT_EQ(counter.DisplayedValue(), 103);
}

// One result without a win: which dialog to open, and the balance before and after. The sums below
// cover a loss, 100 to 96, and no change, 100 to 100.
struct NoTokenCase {
    bool wrong;
    int before;
    int after;
};

// GoogleTest finds this by argument type and uses the text as the test's name suffix, so it must
// be distinct for each case and hold nothing but letters, digits or underscores.
void PrintTo(const NoTokenCase& c, std::ostream* out) {
    *out << (c.wrong ? "wrong" : "near");
}

class NoTokenTest : public ResultDialogTest, public ::testing::WithParamInterface<NoTokenCase> {};

// No coins won: no token flies; the counter counts from the old balance to the balance.
TEST_P(NoTokenTest, TheCounterCountsToTheBalanceWithoutTokens) {
    const NoTokenCase& c = GetParam();
    Play({Q("APPLE")}, 0, c.after);
    auto game = std::make_shared<ThemeGame>();
    if (c.wrong) {
        harness.Dialogs().OpenWrongAnswerDialog(game, c.before, c.after, Letters());
    } else {
        harness.Dialogs().OpenNormAnswerDialog(game, c.before, c.after, Letters());
    }
    ResultDialog& dialog = *Result();
    EXPECT_EQ(dialog.MoneyCounter()->DisplayedValue(), c.before);
    // The target is the new balance from the start, while the displayed number still shows the old
    // one and has to run to it.
    EXPECT_EQ(dialog.MoneyCounter()->GetRealValue(), c.after);
    EXPECT_EQ(dialog.TokensInFlight(), 0);
    harness.Wait(0.5f);
    EXPECT_TRUE(Tokens(dialog).empty());
    EXPECT_EQ(dialog.MoneyCounter()->DisplayedValue(), c.after);
}

INSTANTIATE_TEST_SUITE_P(Results, NoTokenTest,
                         ::testing::Values(NoTokenCase{true, 100, 96},
                                           NoTokenCase{false, 100, 100}),
                         ::testing::PrintToStringParamName());

struct NumberCase {
    const char16_t* typed;
    const char* number;
};

// Right, near or wrong: by the letters typed wrongly.
void PrintTo(const NumberCase& c, std::ostream* out) {
    const std::u16string typed = c.typed;
    const auto wrong = std::count(typed.begin(), typed.end(), u'?');
    *out << (wrong == 0 ? "right" : wrong == 1 ? "near" : "wrong");
}

class QuestionNumberTest : public ResultDialogTest,
                           public ::testing::WithParamInterface<NumberCase> {};

// On the tenth question: right and near show 10 although the game is on 11; wrong shows 10.
TEST_P(QuestionNumberTest, ShowsTheQuestionJustPlayed) {
    // Nine fillers put OWL at index 9, which is the tenth question. DOG follows, so that there is
    // an eleventh for the game to move on to.
    std::vector<Question> questions(9, Q("CAT"));
    questions.push_back(Q("OWL"));
    questions.push_back(Q("DOG"));
    for (std::size_t i = 0; i < questions.size(); ++i) {
        // Q builds the name from the word, so nine CATs would share one; the index gives each
        // question its own name.
        questions[i] = Question("q" + std::to_string(i), QuestionType::Shadow, "shadow_apple",
                                questions[i].Words());
    }
    Play(questions, 9);
    // The third letter fills the last slot, and the answer is judged and the dialog opened without
    // a further step.
    for (const char16_t c : std::u16string(GetParam().typed)) {
        if (c == u'?') {
            TypeWrong();
        } else {
            Type(std::u16string(1, c));
        }
    }
    EXPECT_EQ(harness.TextOf("playedNumber"), GetParam().number);
}

INSTANTIATE_TEST_SUITE_P(Results, QuestionNumberTest,
                         ::testing::Values(NumberCase{u"OWL", "10"}, NumberCase{u"OW?", "10"},
                                           NumberCase{u"???", "10"}),
                         ::testing::PrintToStringParamName());

TEST_F(ResultDialogTest, NextSetsUpTheNextQuestionAndCloses) {
    Play({Q("OWL"), Q("DOG")});
    Type(u"OWL");
    harness.Tap("nextButton");
    harness.Frames(1);
    EXPECT_TRUE(harness.DialogStack().empty());
    EXPECT_EQ(Controller().CurrentQuestion()->Name(), "q_DOG");
    // Three empty slots for DOG: nothing of the typed OWL is left.
    EXPECT_EQ(ShownLetters(), u"___");
}

TEST_F(ResultDialogTest, TheMenuButtonGoesBackToTheMenu) {
    Play({Q("OWL"), Q("DOG")});
    Type(u"OWL");
    harness.Tap("resultMenuButton");
    harness.Frames(1);
    EXPECT_EQ(harness.Engine().ActiveScene()->Name(), "MainMenu");
}

// Restart: the same question again, the player's letters home, a hint's letter kept.
TEST_F(ResultDialogTest, RestartSetsUpTheSameQuestionAgain) {
    // The balance of 200 pays for the hint. It opens the G and the E of GIRAFFE, which leaves five
    // slots to fill wrongly.
    Play({Q("GIRAFFE"), Q("DOG")}, 0, 200);
    Hints().TryUseHint(HintType::FirstAndLast);
    harness.Wait(0.2f);
    for (int i = 0; i < 5; ++i) {
        TypeWrong();
    }
    ASSERT_NE(Result<WrongResultDialog>(), nullptr);
    harness.Tap("restartButton");
    harness.Frames(1);
    EXPECT_TRUE(harness.DialogStack().empty());
    // Gives the typed letters time to travel back to the pool before the slots are read.
    harness.Wait(0.2f);
    EXPECT_EQ(ShownLetters(), u"G_____E");
    EXPECT_EQ(States(), std::vector<AnswerLetter::State>(7, AnswerLetter::State::Default));
    // A retry does not move the player on.
    EXPECT_EQ(Progress(), 0);
}

// However a wrong answer's dialog goes but by a retry, the slots lose the wrong look and keep
// their letters; a letter a hint opened shows the hint's colour again, after a retry too.
TEST_F(ResultDialogTest, AWrongResultThatGoesLeavesTheAnswerUnjudged) {
    for (const bool retry : {false, true}) {
        SCOPED_TRACE(retry ? "retry" : "back key");
        Play({Q("GIRAFFE"), Q("DOG")}, 0, 200);
        Hints().TryUseHint(HintType::FirstAndLast);
        harness.Wait(0.2f);
        for (int i = 0; i < 5; ++i) {
            TypeWrong();
        }
        ASSERT_NE(Result<WrongResultDialog>(), nullptr);
        // Read while the dialog is still open, so that the slots after the back key can be
        // compared with what the player had entered.
        const std::u16string typed = ShownLetters();
        if (retry) {
            harness.Tap("restartButton");
        } else {
            harness.PressBack();
        }
        harness.Frames(1);
        harness.Wait(0.2f);
        EXPECT_TRUE(harness.DialogStack().empty());
        EXPECT_EQ(States(), std::vector<AnswerLetter::State>(7, AnswerLetter::State::Default));
        EXPECT_EQ(ShownLetters(), retry ? u"G_____E" : typed);
        for (const auto& slot : Slots()) {
            const engine::Color colour = slot->Text()->GetColor();
            // A blocked slot is one the hint opened. It must regain the hint's colour, while the
            // other slots return to white.
            const engine::Color expected =
                slot->Blocked() ? HintController::FirstAndLastHintColor : engine::Color{1, 1, 1, 1};
            EXPECT_EQ(colour.r, expected.r);
            EXPECT_EQ(colour.b, expected.b);
        }
    }
}

// Opened 59 minutes after the last skip: the skip waits, with about a minute shown, and is
// offered again when the countdown ends.
TEST_F(ResultDialogTest, TheSkipIsLockedForAnHourAfterTheLastOne) {
    Play({Q("CAT"), Q("DOG")});
    // Stored before the dialog opens, because the lock is worked out from this time: 60 - 59
    // leaves one minute, which the timer shows as 00:59.
    PrefsHelper::SetTime(WrongResultDialog::SkipTimePref,
                         harness.NowTicks() - 59 * engine::TicksPerMinute);
    harness.ClearLog();
    TypeWrong();
    TypeWrong();
    TypeWrong();
    auto* wrong = Result<WrongResultDialog>();
    ASSERT_NE(wrong, nullptr);
    EXPECT_FALSE(ButtonOf("skipButton").Interactable());
    EXPECT_EQ(harness.TextOf("skipTimer"), "00:59");
    // Exactly one line shows that the state is logged when it is set, not again in each frame.
    EXPECT_EQ(LogCount("[LRSC] UpdateSkipButtonState : False"), 1);
    EXPECT_TRUE(ButtonOf("restartButton").gameObject().ActiveSelf());
    EXPECT_EQ(harness.TryFind("nextButton"), nullptr);

    // Sixty seconds more complete the hour. The frames after it let the dialog notice and unlock
    // the button.
    harness.AdvanceClock(60 * engine::TicksPerSecond);
    harness.Frames(2);
    EXPECT_TRUE(ButtonOf("skipButton").Interactable());
    EXPECT_EQ(harness.TextOf("skipTimer"), "");
    EXPECT_EQ(LogCount("[LRSC] UpdateSkipButtonState : True"), 1);
}

// A skip's reward: the question counts as done (the coins stay lost), the lock starts, restart
// gives way to next; within the hour the next wrong-answer dialog cannot skip either.
TEST_F(ResultDialogTest, ASkipCompletesTheQuestionAndLocksTheNextOnes) {
    Play({Q("CAT"), Q("DOG"), Q("OWL")}, 0, 100);
    for (int i = 0; i < 3; ++i) {
        TypeWrong();
    }
    auto* wrong = Result<WrongResultDialog>();
    ASSERT_NE(wrong, nullptr);
    EXPECT_TRUE(ButtonOf("skipButton").Interactable());
    // No frame runs between this reading and the reward, so the stored skip time must equal it
    // exactly.
    const std::int64_t skippedAt = harness.NowTicks();
    // Calls the reward handler directly, without the confirmation and the video that normally come
    // before it.
    wrong->OnRewardedVideoFinished();
    harness.Frames(1);
    EXPECT_TRUE(harness.LogContains("[LooseResultSceneController] onRewardedVideoFinished"));
    EXPECT_EQ(Progress(), 1);
    // The wrong answer cost one coin, 100 to 99, and the skip does not give it back.
    EXPECT_EQ(MoneyHelper::GetMoney(), 99);
    EXPECT_EQ(PrefsHelper::GetTime(WrongResultDialog::SkipTimePref), skippedAt);
    EXPECT_TRUE(wrong->SkipUsed());
    EXPECT_FALSE(ButtonOf("skipButton").Interactable());
    EXPECT_EQ(harness.TryFind("restartButton"), nullptr);
    EXPECT_EQ(harness.TextOf("skipTimer"), "59:59");

    harness.Tap("skipButton");  // used: nothing opens
    EXPECT_EQ(harness.DialogStack(), std::vector<std::string>{"WrongResultDialog"});
    harness.Tap("nextButton");
    harness.Frames(1);
    EXPECT_EQ(Controller().CurrentQuestion()->Name(), "q_DOG");
    for (int i = 0; i < 3; ++i) {
        TypeWrong();
    }
    ASSERT_NE(Result<WrongResultDialog>(), nullptr);
    // The second dialog is a new object, so its locked button can come only from the stored skip
    // time, not from the first dialog's used flag.
    harness.Frames(1);
    EXPECT_FALSE(ButtonOf("skipButton").Interactable());
    EXPECT_TRUE(ButtonOf("restartButton").gameObject().ActiveSelf());
}

// After a skip the dialog says so and tells the answer in place of its message; a near answer's
// dialog tells the word its crossed-out letter belongs in. Face answers read in their order.
TEST_F(ResultDialogTest, ASkipOrANearAnswerTellsTheAnswer) {
    // A missing object gives "(none)", so a wrong path shows up as a failed comparison instead of
    // a null pointer being followed.
    auto text = [](const Dialog& dialog, const std::string& path) -> std::string {
        const engine::GameObject* object = dialog.gameObject().Find(path);
        return object ? object->GetComponent<engine::TextView>()->Text() : "(none)";
    };
    auto shown = [](const Dialog& dialog, const std::string& path) {
        const engine::GameObject* object = dialog.gameObject().Find(path);
        return object && object->ActiveSelf();
    };
    // The bar separates two words of three letters each, so six wrong letters fill the answer. In
    // the dialog the words are joined by a space.
    Play({Q("CAT|DOG", QuestionType::Face), Q("OWL")});
    for (int i = 0; i < 6; ++i) {
        TypeWrong();
    }
    auto* wrong = Result<WrongResultDialog>();
    ASSERT_NE(wrong, nullptr);
    harness.Frames(1);
    EXPECT_EQ(text(*wrong, "panel/title"), "Not quite");
    EXPECT_FALSE(shown(*wrong, "panel/answerPlate"));
    wrong->OnRewardedVideoFinished();
    harness.Frames(1);
    EXPECT_EQ(text(*wrong, "panel/title"), "Question skipped");
    EXPECT_FALSE(shown(*wrong, "panel/message"));
    EXPECT_TRUE(shown(*wrong, "panel/answerPlate"));
    EXPECT_EQ(text(*wrong, "panel/answerPlate/answer"), "Answer: CAT DOG");
    harness.Tap("nextButton");
    harness.Frames(1);

    // Next has already moved the game to OWL, so no second Play is needed. Two right letters and
    // one wrong one make a near answer.
    Type(u"OW");
    TypeWrong();
    harness.Frames(1);
    auto* near = Result<NormResultDialog>();
    ASSERT_NE(near, nullptr);
    EXPECT_EQ(text(*near, "panel/title"), "Almost!");
    EXPECT_TRUE(shown(*near, "panel/answerPlate"));
    EXPECT_EQ(text(*near, "panel/answerPlate/answer"), "Answer: OWL");
}

// Skip asks first; with no video ready its yes changes nothing.
TEST_F(ResultDialogTest, ASkipWithNoVideoReadyChangesNothing) {
    Play({Q("CAT"), Q("DOG")});
    for (int i = 0; i < 3; ++i) {
        TypeWrong();
    }
    harness.Tap("skipButton");
    // The confirmation opens on top of the result dialog, which stays beneath it; the stack lists
    // the lower dialog first.
    EXPECT_EQ(harness.DialogStack(),
              (std::vector<std::string>{"WrongResultDialog", "TwoButtonsDialog"}));
    EXPECT_EQ(harness.TextOf("SceneRoot/Canvas/TwoButtonsDialog/panel/title"),
              "Skip this question?");
    // Yes closes the confirmation, but no reward follows without a video. The question stays open
    // and the skip remains on offer.
    harness.Tap("yesButton");
    harness.Frames(2);
    EXPECT_EQ(harness.DialogStack(), std::vector<std::string>{"WrongResultDialog"});
    EXPECT_FALSE(Result<WrongResultDialog>()->SkipUsed());
    EXPECT_TRUE(ButtonOf("skipButton").Interactable());
    EXPECT_EQ(Progress(), 0);
    // The key must be absent: a stored time would start the hour's lock for a skip that was not
    // granted.
    EXPECT_FALSE(harness.Prefs().HasKey(WrongResultDialog::SkipTimePref));
}

}  // namespace
