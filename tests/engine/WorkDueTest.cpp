// When the engine next has work (Engine::SecondsUntilWork), which a host that waits while
// nothing moves relies on: a wait it reports too long freezes the screen until the next input.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <thread>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Time.h"
#include "engine/WakeUp.h"
#include "support/EngineHarness.h"

namespace {
using engine::GameObject;
using testing_support::EngineHarness;
constexpr double Never = std::numeric_limits<double>::infinity();

// Waits a time, then a frame, then ends; or reports a moment of its own.
class Timed : public engine::Component {
public:
    double moment = NoWork;
    engine::Routine WaitThenFrame(float seconds) {
        co_await engine::WaitSeconds{seconds};
        co_await engine::NextFrame{};
    }

protected:
    double SecondsUntilWork() const override { return moment; }
};

class WorkDueTest : public ::testing::Test {
protected:
    WorkDueTest() {
        harness.Engine().RegisterScene("Empty", [](engine::Scene&) {});
        harness.Engine().LoadSceneNow("Empty");
        harness.SetStep(0.25f);
        object = &engine::CreateObject("object");
        timed = &object->AddComponent<Timed>();
        harness.Frames(1);  // started
    }
    double Due() { return harness.Engine().SecondsUntilWork(); }

    EngineHarness harness;
    GameObject* object = nullptr;
    Timed* timed = nullptr;
};

TEST_F(WorkDueTest, RoutinesAndDelayedCallsAreDueAtTheirTimeAndNothingElseIs) {
    EXPECT_EQ(Due(), Never);

    timed->StartCoroutine(timed->WaitThenFrame(1.0f));
    EXPECT_DOUBLE_EQ(Due(), 1.0);
    timed->Invoke("Sooner", 0.5f, [] {});
    EXPECT_DOUBLE_EQ(Due(), 0.5);
    harness.Frames(2);  // the call ran; the routine waits on
    EXPECT_DOUBLE_EQ(Due(), 0.5);
    harness.Frames(2);  // its time came: now it waits for the next frame
    EXPECT_EQ(Due(), 0.0);
    harness.Frames(1);
    EXPECT_EQ(Due(), Never) << "the routine has ended";

    // What an inactive object waits for waits for its object, not for time.
    timed->Invoke("Later", 2.0f, [] {});
    object->SetActive(false);
    EXPECT_EQ(Due(), Never);
    object->SetActive(true);
    EXPECT_DOUBLE_EQ(Due(), 2.0);
    timed->CancelInvoke("Later");
    EXPECT_EQ(Due(), Never);
}

TEST_F(WorkDueTest, AComponentsMomentInputAndNewComponentsCount) {
    timed->moment = 3.0;
    EXPECT_DOUBLE_EQ(Due(), 3.0);
    timed->moment = -1.0;  // overdue
    EXPECT_EQ(Due(), 0.0);
    timed->moment = std::nan("");
    EXPECT_EQ(Due(), 0.0) << "a moment that is no number is taken as now";
    timed->SetComponentEnabled(false);
    EXPECT_EQ(Due(), Never) << "a switched-off component does not update";
    timed->SetComponentEnabled(true);
    timed->moment = Timed::NoWork;

    engine::Input::QueuePointer(engine::PointerPhase::Down, {0.0f, 0.0f});
    EXPECT_EQ(Due(), 0.0) << "input waits for the next frame";
    harness.Frames(1);
    EXPECT_EQ(Due(), Never);

    object->AddComponent<Timed>();
    EXPECT_EQ(Due(), 0.0) << "a new component starts at the next frame";
    harness.Frames(1);
    EXPECT_EQ(Due(), Never);
    engine::Destroy(*object);
    EXPECT_EQ(Due(), 0.0) << "a destruction waits for the end of the next frame";
}

// Another thread's WakeUp reaches what the host installed, and nothing once it is gone.
TEST(WakeUpTest, AnyThreadWakesTheHostItWasTakenFor) {
    EngineHarness harness;
    const engine::WakeUp unset = engine::WakeUp::Current();
    std::atomic<int> woken{0};
    engine::WakeUp::Install([&woken] { ++woken; });
    std::thread([wake = engine::WakeUp::Current()] { wake(); }).join();
    unset();  // taken before the host said how: it shares the same host
    EXPECT_EQ(woken.load(), 2);
    engine::WakeUp::Install(nullptr);
    std::thread([wake = engine::WakeUp::Current()] { wake(); }).join();
    engine::WakeUp{}();
    EXPECT_EQ(woken.load(), 2);
}
}  // namespace
