/*
 * Drives a CountdownTimer on a fake clock and checks when it writes its text and when it raises
 * its end event. The fixture counts the events in `ends` and runs one frame before a test calls
 * Setup. A test gives a start and a duration in ticks, then steps frames or moves the clock.
 * Checks at an exact boundary use FrameAtSameTime, because an ordinary frame would take one step
 * off the time left.
 */
#include <cstdint>
#include <limits>
#include <string>

#include "WidgetFixture.h"
#include "engine/Time.h"
#include "widgets/CountdownTimer.h"

namespace {

using engine::TicksPerHour;
using engine::TicksPerMinute;
using engine::TicksPerSecond;

class CountdownTimerTest : public WidgetTest {
protected:
    CountdownTimerTest() {
        timer.AddCountDownHandler([this] { ++ends; });
        // A marker no countdown would produce, so a test can tell that the timer has not written.
        text().SetText("unset");
        harness.Frames(1);
    }
    engine::TextView& text() const { return *timer.GetComponent<engine::TextView>(); }
    // A countdown whose time left is `left` now.
    void StartWithLeft(std::int64_t left) {
        // The start lies an hour back and the duration is an hour longer, so the end falls at now
        // + left. The duration alone would give a wrong time left.
        timer.Setup(harness.NowTicks() - TicksPerHour, TicksPerHour + left);
    }
    // One frame without moving the fake clock, so the time left is exact.
    void FrameAtSameTime() {
        // The harness moves the clock by one step before each frame.
        harness.AdvanceClock(
            -static_cast<std::int64_t>(static_cast<double>(harness.Step()) * TicksPerSecond));
        harness.Frames(1);
    }

    CountdownTimer& timer = MakeWithText<CountdownTimer>("timer");
    int ends = 0;
};

TEST_F(CountdownTimerTest, ShowsMinutesUpToAnHourAndHoursBeyond) {
    struct Case {
        std::int64_t left;
        const char* shown;
    };
    // Hours appear only above 60 minutes: exactly an hour is "60:00", one tick more is "01:00:00".
    // Parts of a second are dropped, so one tick under a second shows "00:00", and hours do not
    // roll over into days.
    const Case cases[] = {
        {TicksPerHour + TicksPerMinute + 5 * TicksPerSecond, "01:01:05"},
        {3 * TicksPerMinute + 7 * TicksPerSecond, "03:07"},
        {TicksPerHour, "60:00"},
        {TicksPerHour + 1, "01:00:00"},
        {TicksPerHour - 3 * TicksPerSecond / 1000, "59:59"},  // an hour set up 3 ms ago
        {TicksPerSecond - 1, "00:00"},
        {123 * TicksPerHour, "123:00:00"},
    };
    for (const Case& c : cases) {
        CountdownTimer& fresh = MakeWithText<CountdownTimer>("fresh");
        harness.Frames(1);  // started
        fresh.Setup(harness.NowTicks(), c.left);
        FrameAtSameTime();
        EXPECT_EQ(fresh.GetComponent<engine::TextView>()->Text(), c.shown) << c.left;
        engine::Destroy(fresh.gameObject());
        harness.Frames(1);
    }
}

TEST_F(CountdownTimerTest, WritesOnlyWhenTheTimeLeftMovedMoreThanASecond) {
    StartWithLeft(10 * TicksPerSecond);
    FrameAtSameTime();
    EXPECT_EQ(text().Text(), "00:10");
    text().SetText("kept");
    harness.AdvanceClock(TicksPerSecond);  // exactly one second: not yet
    FrameAtSameTime();
    EXPECT_EQ(text().Text(), "kept");
    harness.AdvanceClock(1);
    FrameAtSameTime();
    // One second and one tick have passed, leaving 9 s less a tick, which rounds down to 8. The
    // text therefore goes from 10 to 8 without showing 9.
    EXPECT_EQ(text().Text(), "00:08");
    EXPECT_EQ(timer.TimeLeftTicks(), 9 * TicksPerSecond - 1);
}

TEST_F(CountdownTimerTest, RaisesTheEventOnceAndStopsWithoutWriting) {
    StartWithLeft(2 * TicksPerSecond);
    harness.Wait(1.5f);
    EXPECT_EQ(ends, 0);
    const std::string shown = text().Text();
    harness.Wait(0.6f);
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(timer.InProgress());
    // The frame that ends the countdown leaves the last text in place.
    EXPECT_EQ(text().Text(), shown);
    harness.Frames(10);
    EXPECT_EQ(ends, 1);
}

TEST_F(CountdownTimerTest, EndInThePastRaisesOnTheFirstFrameAndWritesNothing) {
    timer.Setup(harness.NowTicks() - 2 * TicksPerHour, TicksPerHour);
    harness.Frames(1);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(text().Text(), "unset");
}

TEST_F(CountdownTimerTest, HandlerThatStartsAgainIsStoppedByTheEnd) {
    int restarts = 0;
    timer.AddCountDownHandler([&] {
        ++restarts;
        // The timer stops after its handlers have run, so a Setup made inside one is lost; a
        // restart has to come later.
        timer.Setup(harness.NowTicks(), TicksPerHour);
    });
    timer.Setup(0, 1);
    harness.Frames(1);
    EXPECT_EQ(restarts, 1);
    EXPECT_FALSE(timer.InProgress());
}

TEST_F(CountdownTimerTest, RemovedHandlerIsNotCalled) {
    int other = 0;
    const int token = timer.AddCountDownHandler([&] { ++other; });
    timer.RemoveCountDownHandler(token);
    timer.Setup(0, 1);
    harness.Frames(1);
    EXPECT_EQ(other, 0);
    EXPECT_EQ(ends, 1);
}

TEST_F(CountdownTimerTest, DamagedTimesDoNotOverflow) {
    // Wrapped to 64 bits, max + max would be -2, an end long past, and the event would be raised
    // at once.
    timer.Setup(std::numeric_limits<std::int64_t>::max(), std::numeric_limits<std::int64_t>::max());
    harness.Frames(1);
    EXPECT_TRUE(timer.InProgress());
    EXPECT_EQ(ends, 0);
    timer.Setup(std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::min());
    harness.Frames(1);
    EXPECT_EQ(ends, 1);
}

}  // namespace
