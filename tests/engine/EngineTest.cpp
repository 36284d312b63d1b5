/*
 * Steps an engine frame by frame through EngineHarness and checks the rules that objects and
 * components live by: lifecycle order, destruction at the end of a frame, routines and delayed
 * calls in game time, scene loads, templates, and pointer and key dispatch. Small components
 * defined beside their tests record what the engine calls, often into a string journal that is
 * compared whole, so the order of calls counts as much as the calls. The fixture starts with an
 * empty scene loaded; tests outside it begin with none. Where timing matters, a test sets the step
 * first and then counts frames.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Time.h"
#include "engine/Ui.h"
#include "support/EngineHarness.h"

namespace {
using engine::GameObject;
using testing_support::EngineHarness;

// Records every lifecycle call it gets, in order, into a shared journal.
class Recorder : public engine::Component {
public:
    Recorder(std::vector<std::string>* journal, std::string tag)
        : journal_(journal), tag_(std::move(tag)) {}
    int updates = 0;

protected:
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update(float) override {
        ++updates;
        // Only the first update is noted, so the journal stays the same however many frames a test
        // runs; the counter holds the real number.
        if (updates == 1) {
            Note("Update");
        }
    }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

private:
    void Note(const std::string& what) { journal_->push_back(tag_ + ":" + what); }
    std::vector<std::string>* journal_;
    std::string tag_;
};

// Fails in each update it gets, to show what an exception does to the rest of the frame.
class Thrower : public engine::Component {
protected:
    void Update(float) override { throw std::runtime_error("boom"); }
};

class EngineTest : public ::testing::Test {
protected:
    // The scene is registered and then loaded at once, without a frame, so a test body starts with
    // an active scene to hold its top-level objects.
    EngineTest() {
        harness.Engine().RegisterScene("Empty", [](engine::Scene&) {});
        harness.Engine().LoadSceneNow("Empty");
    }
    std::vector<std::string> journal;  // outlives the engine, whose teardown still writes to it
    // Members are destroyed in reverse order of declaration, so the harness has to stay below the
    // journal.
    EngineHarness harness;
};

TEST_F(EngineTest, LifecycleRunsInOrderAndStartPrecedesFirstUpdate) {
    GameObject& object = engine::CreateObject("object");
    auto& recorder = object.AddComponent<Recorder>(&journal, "r");
    // No frame has run yet: on an active object both calls happen inside AddComponent, while Start
    // waits for the first frame.
    EXPECT_EQ(journal, (std::vector<std::string>{"r:Awake", "r:OnEnable"}));
    harness.Frames(3);
    EXPECT_EQ(recorder.updates, 3);
    object.SetActive(false);
    harness.Frames(2);
    EXPECT_EQ(recorder.updates, 3) << "an inactive object gets no frames";
    engine::Destroy(object);
    harness.Frames(1);
    // OnDisable appears once, from SetActive(false). The object was already inactive when it was
    // destroyed, so the destruction adds only OnDestroy.
    EXPECT_EQ(journal, (std::vector<std::string>{"r:Awake", "r:OnEnable", "r:Start", "r:Update",
                                                 "r:OnDisable", "r:OnDestroy"}));
}

TEST_F(EngineTest, ComponentsOfAnInactiveObjectWakeWhenItIsActivated) {
    GameObject& parent = engine::CreateObject("parent");
    parent.SetActive(false);
    // The child is active itself, but an inactive parent is enough to hold back Awake. Activating
    // the parent then wakes the child's component at once, with no frame in between.
    GameObject& child = engine::CreateObject("child", &parent);
    child.AddComponent<Recorder>(&journal, "c");
    EXPECT_TRUE(journal.empty());
    parent.SetActive(true);
    EXPECT_EQ(journal, (std::vector<std::string>{"c:Awake", "c:OnEnable"}));
}

TEST_F(EngineTest, DestroyTakesEffectAtTheEndOfTheFrameAndEmptiesHandles) {
    GameObject& object = engine::CreateObject("object");
    GameObject& child = engine::CreateObject("child", &object);
    auto& recorder = child.AddComponent<Recorder>(&journal, "c");
    engine::Handle<GameObject> objectHandle(object);
    engine::Handle<Recorder> recorderHandle(recorder);

    // Only the parent is marked, yet the child and its recorder go with it. After the next frame
    // the plain references object, child and recorder dangle, so the checks go through the
    // handles.
    engine::Destroy(object);
    EXPECT_TRUE(objectHandle) << "still there until the frame ends";
    EXPECT_NE(harness.TryFind("object/child"), nullptr);
    harness.Frames(1);
    EXPECT_FALSE(objectHandle);
    EXPECT_FALSE(recorderHandle);
    EXPECT_EQ(recorderHandle.Get(), nullptr);
    // An empty handle throws when dereferenced, while Get reports the same state as a null
    // pointer.
    EXPECT_THROW(recorderHandle->updates++, std::logic_error);
    EXPECT_EQ(harness.TryFind("object"), nullptr);

    // A new object reusing the freed slot is not reachable through the old handle.
    GameObject& next = engine::CreateObject("next");
    EXPECT_FALSE(objectHandle);
    EXPECT_TRUE(engine::Handle<GameObject>(next));
}

TEST_F(EngineTest, AFailingCallbackIsLoggedAndTheOthersGoOn) {
    GameObject& first = engine::CreateObject("first");
    first.AddComponent<Thrower>();
    GameObject& second = engine::CreateObject("second");
    auto& recorder = second.AddComponent<Recorder>(&journal, "r");
    harness.Frames(2);
    // Two frames give two updates, so the exception thrown in each of them cost the second object
    // nothing.
    EXPECT_EQ(recorder.updates, 2);
    ASSERT_TRUE(harness.LogContains("Update of (anonymous namespace)::Thrower failed: boom"));
    // A failure message must not break a log entry over several lines.
    for (const auto& line : harness.LogLines()) {
        EXPECT_EQ(line.find('\n'), std::string::npos);
    }
}

// Waits in game time and counts its steps.
class Waiter : public engine::Component {
public:
    std::vector<double> resumedAt;
    // Notes the game time at three points: at the start, after the half second and one frame
    // later.
    engine::Routine Run() {
        resumedAt.push_back(engine::Time::GameTime());
        co_await engine::WaitSeconds{0.5f};
        resumedAt.push_back(engine::Time::GameTime());
        co_await engine::NextFrame{};
        resumedAt.push_back(engine::Time::GameTime());
    }
    // Waits once before it throws, so the failure comes from a step the engine runs in a frame and
    // not from the call that starts the routine.
    engine::Routine Failing() {
        co_await engine::NextFrame{};
        throw std::runtime_error("routine broke");
    }
};

TEST_F(EngineTest, RoutinesWaitInGameTimeAndEndWithTheirObject) {
    // With steps of 0.1 s the 0.5 s wait takes five frames: after four there is still one entry,
    // the fifth adds 0.5 and the sixth, through NextFrame, 0.6. The times are compared with a
    // tolerance because 0.1 has no exact binary form.
    harness.SetStep(0.1f);
    GameObject& object = engine::CreateObject("object");
    auto& waiter = object.AddComponent<Waiter>();
    waiter.StartCoroutine(waiter.Run());
    ASSERT_EQ(waiter.resumedAt.size(), 1u) << "the first step runs at once";
    harness.Frames(4);
    EXPECT_EQ(waiter.resumedAt.size(), 1u);
    harness.Frames(1);
    ASSERT_EQ(waiter.resumedAt.size(), 2u);
    EXPECT_NEAR(waiter.resumedAt[1], 0.5, 1e-6);
    harness.Frames(1);
    ASSERT_EQ(waiter.resumedAt.size(), 3u);
    EXPECT_NEAR(waiter.resumedAt[2], 0.6, 1e-6);

    // A routine whose object is destroyed never resumes.
    waiter.resumedAt.clear();
    // The first step runs at once and leaves the routine waiting when its object is destroyed. The
    // waiter reference is dead after the first of the ten frames, so nothing is read from it
    // afterwards.
    waiter.StartCoroutine(waiter.Run());
    engine::Destroy(object);
    harness.Frames(10);  // must not touch the freed component
}

TEST_F(EngineTest, AFailingRoutineIsLoggedAndEnds) {
    GameObject& object = engine::CreateObject("object");
    auto& waiter = object.AddComponent<Waiter>();
    waiter.StartCoroutine(waiter.Failing());
    harness.Frames(3);
    // StartCoroutine returned normally because the first step only reached the wait; the later
    // failure has no caller to go to and ends up in the log.
    EXPECT_TRUE(harness.LogContains("routine broke"));
}

// A first step is part of the call that starts the routine, so its failure reaches the caller.
engine::Routine FailAtOnce() {
    throw std::runtime_error("first step broke");
    // Never reached, but it makes this function a coroutine. Without it the exception would leave
    // the plain call while the argument is evaluated, and StartCoroutine would not run at all.
    co_return;
}

TEST_F(EngineTest, AFirstStepFailureReachesTheCaller) {
    auto& waiter = engine::CreateObject("object").AddComponent<Waiter>();
    EXPECT_THROW(waiter.StartCoroutine(FailAtOnce()), std::runtime_error);
    harness.Frames(2);
    // The caller already has the exception, so it is not logged a second time.
    EXPECT_FALSE(harness.LogContains("first step broke"));
}

// Hides its own object in the middle of a step, as a toast does when its time is up.
class SelfHider : public engine::Component {
public:
    int steps = 0;
    engine::Routine HideLater() {
        ++steps;
        co_await engine::WaitSeconds{0.1f};
        ++steps;
        gameObject().SetActive(false);  // stops this very routine while it runs
        // Destroy only marks the object, so the write to steps below still lands in a live
        // component. The component goes at the end of the frame, with the routine left at its next
        // wait.
        engine::Destroy(gameObject());
        ++steps;
        co_await engine::NextFrame{};
        ++steps;
    }
};

TEST_F(EngineTest, ARoutineMayStopItselfWhileItRuns) {
    auto& hider = engine::CreateObject("toast").AddComponent<SelfHider>();
    engine::Handle<SelfHider> handle(hider);
    hider.StartCoroutine(hider.HideLater());
    // One wait of 0.1 s reaches the second step, in which the object hides and destroys itself;
    // the handle is empty once that frame has ended.
    harness.Wait(0.1f);
    ASSERT_FALSE(handle);
    // Further frames must not resume the stopped routine, whose component no longer exists.
    harness.Frames(3);
}

// Loads another scene at once, which destroys this component in the middle of its own step,
// then fails: the failure is still logged with the component's type.
class SceneSwitcher : public engine::Component {
public:
    engine::Routine SwitchAndFail() {
        // Moves the scene switch into a step the engine runs; a failure in the first step would go
        // to the caller of StartCoroutine instead of the log.
        co_await engine::NextFrame{};
        engine::Engine::Current().LoadSceneNow("Empty");
        // The component is already gone here, so nothing after the load may touch its members.
        throw std::runtime_error("after the switch");
    }
};

TEST_F(EngineTest, AStepThatDestroysItsOwnComponentIsLoggedWithTheComponentsType) {
    auto& routineOwner = engine::CreateObject("routine").AddComponent<SceneSwitcher>();
    routineOwner.StartCoroutine(routineOwner.SwitchAndFail());
    // One frame resumes the routine, which replaces the scene and then throws. By then the
    // component cannot be asked for its type, so the name in the log must have been taken before
    // the step.
    harness.Frames(1);
    EXPECT_EQ(harness.TryFind("routine"), nullptr);
    EXPECT_TRUE(harness.LogContains(
        "[Engine] routine of (anonymous namespace)::SceneSwitcher failed: after the switch"));

    auto& invokeOwner = engine::CreateObject("invoke").AddComponent<SceneSwitcher>();
    // A delay of zero still waits for the next frame. The callback captures nothing, so it can
    // throw after the load without reaching into the destroyed component.
    invokeOwner.Invoke("Switch", 0.0f, [] {
        engine::Engine::Current().LoadSceneNow("Empty");
        throw std::runtime_error("switched");
    });
    harness.Frames(1);
    EXPECT_TRUE(harness.LogContains(
        "[Engine] Invoke Switch of (anonymous namespace)::SceneSwitcher failed: switched"));
}

// A routine ends when its object stops being active or its component is switched off, even if
// they come back before the routine's next step.
TEST_F(EngineTest, RoutinesEndWhenTheirObjectGoesInactiveOrTheirComponentIsSwitchedOff) {
    harness.SetStep(0.1f);
    // Each stopper switches something off and straight back on before a frame runs: the object,
    // its parent or the component. A check made only at the routine's next step would find
    // everything active and let it go on.
    const std::vector<std::function<void(Waiter&)>> stoppers = {
        [](Waiter& w) {
            w.gameObject().SetActive(false);
            w.gameObject().SetActive(true);
        },
        [](Waiter& w) {
            w.gameObject().Parent()->SetActive(false);
            w.gameObject().Parent()->SetActive(true);
        },
        [](Waiter& w) {
            w.SetComponentEnabled(false);
            w.SetComponentEnabled(true);
        },
    };
    for (std::size_t i = 0; i < stoppers.size(); ++i) {
        SCOPED_TRACE("stopper " + std::to_string(i));
        GameObject& parent = engine::CreateObject("parent");
        auto& waiter = engine::CreateObject("waiter", &parent).AddComponent<Waiter>();
        waiter.StartCoroutine(waiter.Run());
        stoppers[i](waiter);
        // Ten frames of 0.1 s are twice the 0.5 s wait, so a surviving routine would have added
        // its second and third entries by now.
        harness.Frames(10);
        EXPECT_EQ(waiter.resumedAt.size(), 1u) << "only the first step ran";
        // Takes the waiter along and leaves the next round an empty scene.
        engine::Destroy(parent);
        harness.Frames(1);
    }
}

// Destroys another object when it goes itself.
class DestroysNext : public engine::Component {
public:
    // Stays empty unless set; Get then returns null and OnDestroy does nothing.
    engine::Handle<GameObject> next;

protected:
    void OnDestroy() override {
        if (GameObject* o = next.Get()) {
            engine::Destroy(*o);
        }
    }
};

TEST_F(EngineTest, WhatADestructionMarksGoesInTheSameFrame) {
    // first -> second -> third -> fourth: each one's going marks the next.
    std::vector<GameObject*> chain;
    for (const char* name : {"first", "second", "third", "fourth"}) {
        chain.push_back(&engine::CreateObject(name));
    }
    // Stops one short of the end: the fourth object has nothing to mark and gets no component.
    for (std::size_t i = 0; i + 1 < chain.size(); ++i) {
        chain[i]->AddComponent<DestroysNext>().next = chain[i + 1];
    }
    const engine::Handle<GameObject> last(chain.back());
    // A single Destroy and a single frame: each OnDestroy marks its successor while the
    // destruction at the end of the frame is under way, so that work has to continue until no
    // marked object is left.
    engine::Destroy(*chain.front());
    harness.Frames(1);
    EXPECT_FALSE(last) << "the whole chain went at the end of the frame";
}

TEST_F(EngineTest, ACopyOfATemplateTakesItsActivityAndWakesOnlyWhenActive) {
    GameObject& parent = engine::CreateObject("parent");
    GameObject& templ = engine::CreateTemplate("dialog", &parent, [this](GameObject& root) {
        // The builder runs again for each copy, with the copy's activity already set, so the tag
        // tells which state the root had at that moment.
        root.AddComponent<Recorder>(&journal, root.ActiveSelf() ? "active" : "inactive");
    });
    journal.clear();
    GameObject& hidden = engine::Instantiate(templ, &parent);
    EXPECT_FALSE(hidden.ActiveSelf());
    EXPECT_TRUE(journal.empty()) << "an inactive copy does not wake";
    hidden.SetActive(true);
    EXPECT_EQ(journal, (std::vector<std::string>{"inactive:Awake", "inactive:OnEnable"}));

    journal.clear();
    // Activating the template wakes its own recorder, so the journal is cleared once more before
    // the copy is made.
    templ.SetActive(true);
    journal.clear();
    GameObject& shown = engine::Instantiate(templ, &parent);
    EXPECT_TRUE(shown.ActiveSelf());
    EXPECT_EQ(journal, (std::vector<std::string>{"active:Awake", "active:OnEnable"}));
}

TEST_F(EngineTest, AButtonThatAListenerDisablesCallsNoFurtherListener) {
    GameObject& object = engine::CreateObject("button");
    object.SetSize(1.0f, 1.0f);
    object.AddComponent<engine::ImageView>();
    auto& button = object.AddComponent<engine::Button>();
    std::vector<std::string> calls;
    // Listeners run in the order they were added. This one switches the button off while the click
    // is still being handed round, so the button has to look at its state again before the next
    // call.
    button.AddListener([&] {
        calls.emplace_back("first");
        button.SetInteractable(false);
    });
    button.AddListener([&] { calls.emplace_back("second"); });
    harness.Tap("button");
    EXPECT_EQ(calls, (std::vector<std::string>{"first"}));
}

TEST(EngineHierarchy, MovingToTheTopLevelWithNoSceneLoadedIsAnError) {
    EngineHarness harness;  // no scene loaded: only the objects kept across loads have a place
    GameObject& holder = engine::CreateObject("holder", &harness.Engine().PersistentScene().Root());
    GameObject& child = engine::CreateObject("child", &holder);
    // A null parent means the top level of the loaded scene, and there is none. The error must
    // come before the child is detached, or it would be left without a parent.
    EXPECT_THROW(child.SetParent(nullptr), std::logic_error);
    EXPECT_EQ(child.Parent(), &holder) << "it stays where it was";
}

TEST_F(EngineTest, DelayedCallsRunOnceAfterTheirTimeUnlessCancelled) {
    // At 0.25 s a step, one second is four frames: nothing has run after three, and the fourth
    // makes the call.
    harness.SetStep(0.25f);
    GameObject& object = engine::CreateObject("object");
    auto& waiter = object.AddComponent<Waiter>();
    int calls = 0;
    waiter.Invoke("Retry", 1.0f, [&] { ++calls; });
    // Adds 100 instead of 1, so a cancelled call that ran anyway would show in the total.
    waiter.Invoke("Other", 1.0f, [&] { calls += 100; });
    waiter.CancelInvoke("Other");
    EXPECT_TRUE(waiter.IsInvoking("Retry"));
    harness.Frames(3);
    EXPECT_EQ(calls, 0);
    harness.Frames(1);
    EXPECT_EQ(calls, 1);
    // Two more seconds of frames show that the call does not repeat.
    harness.Frames(8);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(waiter.IsInvoking("Retry"));
}

TEST(EngineScenes, LoadReplacesTheSceneAtTheEndOfTheFrameAndKeepsSurvivors) {
    // Declared before the harness so that it is still there when the engine's teardown writes the
    // holder's last entries.
    std::vector<std::string> journal;
    EngineHarness harness;
    harness.Engine().RegisterScene("A", [&](engine::Scene&) {
        engine::CreateObject("a").AddComponent<Recorder>(&journal, "a");
        GameObject& holder = engine::CreateObject("holder");
        holder.AddComponent<Recorder>(&journal, "holder");
        // Moves the holder out of reach of scene loads, which is why it is still found under B and
        // has no OnDestroy in the journal.
        engine::DontDestroyOnLoad(holder);
    });
    harness.Engine().RegisterScene("B", [&](engine::Scene&) { engine::CreateObject("b"); });
    std::vector<std::string> changes;
    harness.Engine().AddSceneChangedListener([&](const std::string& from, const std::string& to) {
        changes.push_back(from + ">" + to);
    });

    harness.Engine().LoadSceneNow("A");
    harness.Frames(1);
    // Unlike LoadSceneNow, this only asks for the load; scene A stays active until the frame ends.
    harness.Engine().LoadScene("B");
    EXPECT_EQ(harness.Engine().ActiveScene()->Name(), "A")
        << "the load waits for the end of the frame";
    harness.Frames(1);
    EXPECT_EQ(harness.Engine().ActiveScene()->Name(), "B");
    EXPECT_EQ(harness.TryFind("a"), nullptr);
    EXPECT_NE(harness.TryFind("b"), nullptr);
    EXPECT_NE(harness.TryFind("holder"), nullptr);
    EXPECT_NE(std::find(journal.begin(), journal.end(), "a:OnDestroy"), journal.end());
    EXPECT_EQ(std::find(journal.begin(), journal.end(), "holder:OnDestroy"), journal.end());
    // The first load has no scene before it, so its old name is empty and the entry reads ">A".
    EXPECT_EQ(changes, (std::vector<std::string>{">A", "A>B"}));
    // An unknown name is refused in the call itself, not later when the frame ends.
    EXPECT_THROW(harness.Engine().LoadScene("Nowhere"), std::invalid_argument);
}

// Components made while a scene is built wake only once the whole scene exists, so they can find
// objects built after them.
class Finder : public engine::Component {
public:
    bool found = false;

protected:
    void Awake() override {
        found = engine::Engine::Current().FindObjectOfType<Waiter>() != nullptr;
    }
};

TEST(EngineScenes, AwakeRunsAfterTheWholeSceneIsBuilt) {
    EngineHarness harness;
    Finder* finder = nullptr;
    harness.Engine().RegisterScene("S", [&](engine::Scene&) {
        // Awake would normally run inside AddComponent, before the Waiter exists, and leave found
        // false. During a scene build it is held back until the builder returns.
        finder = &engine::CreateObject("first").AddComponent<Finder>();
        engine::CreateObject("second").AddComponent<Waiter>();
    });
    harness.Engine().LoadSceneNow("S");
    ASSERT_NE(finder, nullptr);
    EXPECT_TRUE(finder->found);
}

class Clicks : public engine::Component, public engine::IPointerClickHandler {
public:
    std::vector<std::string>* journal = nullptr;
    void OnPointerClick(const engine::PointerEventData&) override {
        // Writes the name of the object that handled the click, which may be a parent of the one
        // that was hit.
        journal->push_back(gameObject().Name());
    }
};

TEST_F(EngineTest, PointerGoesToTheTopmostViewAndBubblesToItsHandler) {
    // The panels are 2 units wide: back covers x from -1 to 1, front from -0.5 to 1.5. A tap at
    // 0.5 lies on both, one at -0.8 on back alone.
    auto makePanel = [&](const std::string& name, engine::Vec3 at) -> GameObject& {
        GameObject& panel = engine::CreateObject(name);
        panel.SetLocalPosition(at);
        panel.SetSize(2.0f, 2.0f);
        panel.AddComponent<engine::ImageView>();
        panel.AddComponent<Clicks>().journal = &journal;
        return panel;
    };
    GameObject& back = makePanel("back", {0, 0, 0});
    GameObject& front = makePanel("front", {0.5f, 0, 0});
    // A label without a handler on top of `front` passes the click up to it.
    GameObject& label = engine::CreateObject("label", &front);
    label.SetSize(1.0f, 1.0f);
    label.AddComponent<engine::TextView>();

    harness.TapAt(0.5f, 0.0f);
    harness.TapAt(-0.8f, 0.0f);  // only `back` is there
    EXPECT_EQ(journal, (std::vector<std::string>{"front", "back"}));

    journal.clear();
    back.SetAsLastSibling();  // later siblings draw and catch on top
    harness.TapAt(0.5f, 0.0f);
    EXPECT_EQ(journal, (std::vector<std::string>{"back"}));
    // Index 1 is the last place, since the scene has just these two objects at its top level.
    EXPECT_EQ(back.SiblingIndex(), 1u);

    journal.clear();
    back.SetActive(false);
    harness.TapAt(0.5f, 0.0f);
    EXPECT_EQ(journal, (std::vector<std::string>{"front"}));
}

TEST_F(EngineTest, ButtonsClickOnlyWhileInteractableAndADragOffCancels) {
    GameObject& object = engine::CreateObject("button");
    object.SetSize(1.0f, 1.0f);
    object.AddComponent<engine::ImageView>();
    auto& button = object.AddComponent<engine::Button>();
    int clicks = 0;
    button.AddListener([&] { ++clicks; });
    int seen = 0;
    // The count reaches 2 only if the button calls the stored function itself; calling a fresh
    // copy for each click would give 1 each time.
    button.AddListener([&seen, own = 0]() mutable { seen = ++own; });  // keeps its own state
    harness.Tap("button");
    harness.Tap("button");
    EXPECT_EQ(seen, 2);
    // Set back from 2 by hand, so the checks below expect it to stay at 1.
    clicks = 1;
    button.SetInteractable(false);
    harness.Tap("button");
    EXPECT_EQ(clicks, 1);
    button.SetInteractable(true);
    // Press and release go through in one frame. The press lands on the button, but (2, 2) is
    // outside its 1 x 1 area, so the click is dropped.
    engine::Input::QueuePointer(engine::PointerPhase::Down, {0, 0});
    engine::Input::QueuePointer(engine::PointerPhase::Up, {2.0f, 2.0f});
    harness.Frames(1);
    EXPECT_EQ(clicks, 1) << "released outside: no click";
}

TEST_F(EngineTest, ImageAlphaThresholdLetsTouchesThroughSeeThroughPixels) {
    GameObject& under = engine::CreateObject("under");
    under.SetSize(2.0f, 2.0f);
    under.AddComponent<engine::ImageView>();
    GameObject& over = engine::CreateObject("over");
    over.SetSize(2.0f, 2.0f);
    auto& image = over.AddComponent<engine::ImageView>();
    image.SetSprite(engine::Sprites::Solid(4, 4, 0xff000010u, "clear"));  // alpha 16/255
    // With no threshold set, the rectangle alone decides, and even a nearly clear image catches
    // the touch.
    EXPECT_EQ(harness.Engine().HitTest({0, 0}), &over);
    // The sprite's alpha of 16/255 is about 0.06, below 0.4, so the touch now falls through to the
    // object underneath.
    image.SetAlphaHitTestMinimumThreshold(0.4f);
    EXPECT_EQ(harness.Engine().HitTest({0, 0}), &under);
}

TEST_F(EngineTest, TemplatesCopyTheirTreeWithReferencesInsideTheCopy) {
    GameObject& parent = engine::CreateObject("parent");
    GameObject& templ = engine::CreateTemplate("dialog", &parent, [](GameObject& root) {
        GameObject& ok = engine::CreateObject("okButton", &root);
        auto& button = ok.AddComponent<engine::Button>();
        auto& title = engine::CreateObject("title", &root).AddComponent<engine::TextView>();
        // The handle is made in the same builder run as the button. Each copy runs the builder
        // anew, so its button points to its own title and not to the template's.
        button.AddListener(
            [t = engine::Handle<engine::TextView>(title)] { t->SetText("pressed"); });
    });
    // Set after the template was built, yet the copies take it over.
    templ.SetLocalPosition({1.0f, 2.0f, 0.0f});
    EXPECT_FALSE(templ.ActiveSelf());

    GameObject& first = engine::Instantiate(templ, &parent);
    GameObject& second = engine::Instantiate(templ, &parent);
    EXPECT_EQ(first.LocalPosition(), (engine::Vec3{1.0f, 2.0f, 0.0f}));
    first.SetActive(true);
    second.SetActive(true);
    first.Find("okButton")->GetComponent<engine::Button>()->Click();
    EXPECT_EQ(first.Find("title")->GetComponent<engine::TextView>()->Text(), "pressed");
    EXPECT_EQ(second.Find("title")->GetComponent<engine::TextView>()->Text(), "");
    EXPECT_EQ(harness.TryFind("okButton"), nullptr) << "two active objects share the name";
    // The number after # picks among objects of the same name, counted from zero, so this is the
    // second copy's button.
    EXPECT_EQ(&harness.Find("okButton#1"), second.Find("okButton"));
    // A part of a copy is not a template, and trying to copy it is an error.
    EXPECT_THROW(engine::Instantiate(first.Child(0), nullptr), std::logic_error);
}

TEST_F(EngineTest, WorldPositionAndScaleFollowTheParent) {
    GameObject& parent = engine::CreateObject("parent");
    parent.SetLocalPosition({1.0f, 1.0f, 0.0f});
    parent.SetLocalScale({2.0f, 2.0f, 1.0f});
    GameObject& child = engine::CreateObject("child", &parent);
    child.SetLocalPosition({0.5f, 0.0f, 0.0f});
    child.SetSize(1.0f, 1.0f);
    child.SetPivot({0.0f, 0.5f});
    // The parent's scale applies before its position is added: x = 1 + 0.5 x 2 = 2.
    EXPECT_EQ(child.Position(), (engine::Vec3{2.0f, 1.0f, 0.0f}));
    child.SetPosition({3.0f, 3.0f, 0.0f});
    // Setting the world position works the same sum backwards: (3 - 1) / 2 = 1 on both axes.
    EXPECT_EQ(child.LocalPosition(), (engine::Vec3{1.0f, 1.0f, 0.0f}));
    // A pivot of (0, 0.5) puts the position on the middle of the left edge, so the local rectangle
    // starts at x = 0. In the world the size doubles to 2, which gives y = 3 - 0.5 x 2 = 2.
    EXPECT_FLOAT_EQ(child.GetRect().x, 0.0f);
    const engine::Rect world = child.WorldRect();
    EXPECT_FLOAT_EQ(world.x, 3.0f);
    EXPECT_FLOAT_EQ(world.y, 2.0f);
    EXPECT_FLOAT_EQ(world.width, 2.0f);
    EXPECT_EQ(child.Path(), "parent/child");
}

}  // namespace

// Takes the keys its filter accepts and notes each key it hears; Escape may close its object.
class KeyTaker : public engine::Component, public engine::IKeyHandler {
public:
    std::vector<std::string>* journal = nullptr;
    // Must be set before a key arrives, because calling an empty std::function throws.
    std::function<bool(const engine::KeyEvent&)> takes;
    bool OnKey(const engine::KeyEvent& key) override {
        // Noted before the filter decides, so the journal also lists handlers that let the key
        // pass.
        journal->push_back(gameObject().Name() + ":" +
                           (key.phase == engine::KeyPhase::Text ? key.text : "key"));
        // True ends the key's way; false hands it to the next handler below.
        return takes(key);
    }
};

TEST_F(EngineTest, KeysGoFromTheTopmostHandlerDownUntilOneTakesThem) {
    auto make = [&](const std::string& name, std::function<bool(const engine::KeyEvent&)> takes,
                    GameObject* parent = nullptr) -> GameObject& {
        GameObject& object = engine::CreateObject(name, parent);
        auto& taker = object.AddComponent<KeyTaker>();
        taker.journal = &journal;
        taker.takes = std::move(takes);
        return object;
    };
    auto text = [](const engine::KeyEvent& key) { return key.phase == engine::KeyPhase::Text; };
    GameObject& scene = make("scene", [](const engine::KeyEvent&) { return true; });
    GameObject& dialog = make("dialog", text, &scene);  // a child draws over its parent
    // The top view closes itself on a key: the next key no longer meets it.
    GameObject& overlay = make("overlay", nullptr);
    overlay.GetComponent<KeyTaker>()->takes = [&overlay](const engine::KeyEvent& key) {
        if (key.phase == engine::KeyPhase::Down) {
            overlay.SetActive(false);
        }
        // It declines even the key that closes it, so Enter still travels on to the dialog and the
        // scene.
        return false;
    };

    // The three keys are handled one after another in a single frame. The overlay passes "a" on
    // and the dialog takes it. Enter closes the overlay, is declined by the dialog, which wants
    // only text, and ends at the scene. With the overlay gone, "b" starts at the dialog.
    engine::Input::AddText("a");
    engine::Input::PressKey(engine::Key::Enter);
    engine::Input::AddText("b");
    harness.Frames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"overlay:a", "dialog:a", "overlay:key",
                                                 "dialog:key", "scene:key", "dialog:b"}));
    journal.clear();
    // With the dialog inactive too, the text falls to the scene, which takes anything.
    dialog.SetActive(false);
    engine::Input::AddText("c");
    harness.Frames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"scene:c"}));
    journal.clear();
    harness.Frames(1);
    EXPECT_TRUE(journal.empty()) << "keys last one frame";
}

TEST_F(EngineTest, ATapAtAPointGoesToWhatCoversIt) {
    GameObject& button = engine::CreateObject("button");
    button.SetSize(1.0f, 1.0f);
    button.AddComponent<engine::ImageView>();
    int clicks = 0;
    button.AddComponent<engine::Button>().AddListener([&] { ++clicks; });
    EXPECT_TRUE(harness.Engine().TapAt({0.0f, 0.0f}));
    EXPECT_EQ(clicks, 1) << "at once, without a frame";
    EXPECT_FALSE(harness.Engine().TapAt({3.0f, 3.0f})) << "nothing there";
    GameObject& cover = engine::CreateObject("cover");
    cover.SetSize(4.0f, 4.0f);
    cover.AddComponent<engine::ImageView>();
    // The cover has an image but no button. The result tells only that something was hit, not that
    // a click was handled.
    EXPECT_TRUE(harness.Engine().TapAt({0.0f, 0.0f}));
    EXPECT_EQ(clicks, 1) << "the cover took it";
}

class StartFlag : public engine::Component {
public:
    bool started = false;

protected:
    void Start() override { started = true; }
};

// Makes an object with a StartFlag in its first update.
class Maker : public engine::Component {
public:
    engine::Handle<StartFlag> made;

protected:
    void Update(float) override {
        // Makes the object once: after that the handle is filled and later updates do nothing.
        if (!made) {
            made = &engine::CreateObject("made").AddComponent<StartFlag>();
        }
    }
};

// The frame that loads a scene or makes an object is drawn with it started: no picture of a
// scene or dialog as its template, before its start step ran.
TEST_F(EngineTest, WhatAFrameMakesStartsBeforeTheFrameIsDrawn) {
    harness.Engine().RegisterScene(
        "Next", [](engine::Scene&) { engine::CreateObject("root").AddComponent<StartFlag>(); });
    harness.Engine().LoadScene("Next");
    // A single step has to do both: load the scene that was asked for and run Start on its
    // components before it returns.
    harness.Engine().Step(EngineHarness::DefaultStep);
    const auto* flag = harness.Engine().FindObjectOfType<StartFlag>();
    ASSERT_NE(flag, nullptr);
    EXPECT_TRUE(flag->started);

    auto& maker = engine::CreateObject("maker").AddComponent<Maker>();
    harness.Engine().Step(EngineHarness::DefaultStep);  // the maker starts
    harness.Engine().Step(EngineHarness::DefaultStep);  // its update makes the object
    // Fatal, since the next line goes through the handle. The object was made during the updates
    // of this very step, yet its Start must have run by the end of it.
    ASSERT_TRUE(maker.made);
    EXPECT_TRUE(maker.made->started);
}
