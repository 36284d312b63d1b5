/*
 * Checks how a CounterText moves its shown number to a new value, and which change and arrival
 * calls it makes on the way. A count is paced to take about two seconds, with the units per frame
 * rounded down but at least one; a set without counting shows the value immediately. The fixture
 * records the calls in `changes` and `arrivals`, and ShowFirst gives a test its starting number.
 */
#include <string>
#include <vector>

#include "WidgetFixture.h"
#include "widgets/CounterText.h"

namespace {

class CounterTextTest : public WidgetTest {
protected:
    CounterTextTest() {
        counter.SetChangeHandler([this](int value) { changes.push_back(value); });
        counter.SetCompleteHandler([this] { ++arrivals; });
        harness.Frames(1);
    }
    // Starts at `from` without recording it.
    void ShowFirst(int from) {
        counter.SetRealValue(from, false);
        // Setting the first value also reports a change and an arrival, so both records are
        // emptied after it.
        changes.clear();
        arrivals = 0;
    }
    std::string Text() const { return harness.TextOf("coins"); }

    CounterText& counter = MakeWithText<CounterText>("coins");
    std::vector<int> changes;
    int arrivals = 0;
};

TEST_F(CounterTextTest, CountsUpOneUnitAFrameWhenTheSpeedIsLow) {
    ShowFirst(100);
    counter.SetRealValue(130, true);  // 15 a second: a quarter a frame, rounded up to one
    // The text waits for the next frame, while GetRealValue already gives the target.
    EXPECT_EQ(Text(), "100");
    EXPECT_EQ(counter.GetRealValue(), 130);
    harness.Frames(29);
    EXPECT_EQ(Text(), "129");
    EXPECT_EQ(arrivals, 0);
    harness.Frames(1);
    EXPECT_EQ(Text(), "130");
    ASSERT_EQ(changes.size(), 30u);
    EXPECT_EQ(changes.front(), 101);
    EXPECT_EQ(changes.back(), 130);
    EXPECT_EQ(arrivals, 1);
    harness.Frames(5);
    EXPECT_EQ(changes.size(), 30u);
    EXPECT_EQ(arrivals, 1);
}

TEST_F(CounterTextTest, LargeDifferencesTakeAboutTheCountingTime) {
    ShowFirst(0);
    counter.SetRealValue(1000, true);  // 500 a second: 8 a frame at 60 fps
    harness.Frames(1);
    EXPECT_EQ(counter.DisplayedValue(), 8);
    harness.Frames(124);
    // 125 frames of 8 make exactly 1000.
    EXPECT_EQ(counter.DisplayedValue(), 1000);  // never past the target
    EXPECT_EQ(changes.size(), 125u);
    EXPECT_EQ(arrivals, 1);
}

TEST_F(CounterTextTest, CountsDownAndSmallStepsTakeOneFrameEach) {
    struct Case {
        int from;
        int to;
        int frames;
    };
    for (const Case c : {Case{100, 97, 3}, Case{100, 101, 1}, Case{-5, -8, 3}}) {
        ShowFirst(c.from);
        counter.SetRealValue(c.to, true);
        // For the one-unit case this runs no frame at all, so the check below sees the counter
        // before it has moved.
        harness.Frames(c.frames - 1);
        EXPECT_NE(counter.DisplayedValue(), c.to) << c.from << " -> " << c.to;
        harness.Frames(1);
        EXPECT_EQ(Text(), std::to_string(c.to));
        EXPECT_EQ(static_cast<int>(changes.size()), c.frames);
        EXPECT_EQ(arrivals, 1);
    }
}

TEST_F(CounterTextTest, SameValueRewritesAndArrivesAtOnce) {
    ShowFirst(100);
    harness.Engine().ActiveScene()->Find("coins")->GetComponent<engine::TextView>()->SetText("x");
    // With nothing to count, the text is written again and the arrival comes without a frame, but
    // no change is reported.
    counter.SetRealValue(100, true);
    EXPECT_EQ(Text(), "100");
    EXPECT_TRUE(changes.empty());
    EXPECT_EQ(arrivals, 1);
}

TEST_F(CounterTextTest, JumpShowsTheValueWithItsPrefixAndArrives) {
    counter.SetPrefix("x");
    counter.SetRealValue(5, false);
    EXPECT_EQ(Text(), "x5");
    EXPECT_EQ(changes, std::vector<int>{5});
    EXPECT_EQ(arrivals, 1);
    // A jump during a count stops it there.
    counter.SetRealValue(500, true);
    // The count has left 5 but is far from 500. The jump below ends it, and the three frames after
    // would show any count still running. The abandoned count brings no arrival, so the total is
    // 2.
    harness.Frames(2);
    counter.SetRealValue(7, false);
    harness.Frames(3);
    EXPECT_EQ(Text(), "x7");
    EXPECT_EQ(arrivals, 2);
}

TEST_F(CounterTextTest, ArrivalIsDisarmedUntilTheFirstValueIsSet) {
    harness.Frames(3);
    EXPECT_EQ(arrivals, 0);
    EXPECT_TRUE(changes.empty());
}

TEST_F(CounterTextTest, ExtremeValuesDoNotOverflow) {
    ShowFirst(std::numeric_limits<int>::min());
    counter.SetRealValue(std::numeric_limits<int>::max(), true);
    // The difference, 4294967295, does not fit an int. The two-second pace needs about 120 frames,
    // so 200 leave room.
    harness.Frames(200);
    EXPECT_EQ(counter.DisplayedValue(), std::numeric_limits<int>::max());
    EXPECT_EQ(arrivals, 1);
}

}  // namespace
