#include <string>

#include "WidgetFixture.h"
#include "widgets/CounterChange.h"
#include "widgets/CounterText.h"

namespace {

// A counter with its change chip, started on a balance shown as it is.
class CounterChangeTest : public WidgetTest {
protected:
    CounterChangeTest() {
        engine::GameObject& chipObject = engine::CreateObject("chip");
        chipObject.AddComponent<engine::ImageView>();
        chip = &chipObject;
        text = &chipObject.AddComponent<engine::TextView>();
        change = &counter.gameObject().AddComponent<CounterChange>();
        change->SetViews(counter, chipObject, *text);
        harness.Frames(1);
        counter.SetRealValue(181, false);
    }
    bool ChipShown() const { return chip->ActiveSelf(); }

    CounterText& counter = MakeWithText<CounterText>("coins");
    CounterChange* change = nullptr;
    engine::GameObject* chip = nullptr;
    engine::TextView* text = nullptr;
};

// A wrong answer's charge: "−2" beside the counter while it counts down and a while after.
TEST_F(CounterChangeTest, ShowsALossWhileCountingAndForAWhileAfter) {
    EXPECT_FALSE(ChipShown());
    counter.SetRealValue(179, true);
    EXPECT_TRUE(ChipShown());
    EXPECT_EQ(text->Text(), "\u22122");
    EXPECT_EQ(change->Shown(), -2);
    harness.Frames(2);
    EXPECT_EQ(counter.DisplayedValue(), 179);
    EXPECT_TRUE(ChipShown());
    harness.Wait(CounterChange::HoldSeconds - 0.1f);
    EXPECT_TRUE(ChipShown());
    harness.Wait(0.2f);
    EXPECT_FALSE(ChipShown());
    EXPECT_EQ(change->Shown(), 0);
}

// Coins that arrive one by one (the tokens) add up on one chip; a jump hides it; a count to
// the value already shown changes nothing.
TEST_F(CounterChangeTest, ChangesThatFollowEachOtherAddUp) {
    for (int coin = 1; coin <= 5; ++coin) {
        counter.SetRealValue(counter.GetRealValue() + 1, true);
        harness.Frames(3);
        EXPECT_EQ(text->Text(), "+" + std::to_string(coin));
    }
    harness.Wait(CounterChange::HoldSeconds / 2);
    counter.SetRealValue(186, true);
    EXPECT_EQ(change->Shown(), 5);
    counter.SetRealValue(156, true);
    EXPECT_EQ(text->Text(), "\u221225");
    counter.SetRealValue(300, false);
    EXPECT_FALSE(ChipShown());
    counter.SetRealValue(300, true);
    EXPECT_FALSE(ChipShown());
}

}  // namespace
