/*
 * Fixes the rules of Messenger's table, in which a name leads to an ordered list of callbacks,
 * each pairing a target with a method. The fixture gives every test a fresh engine context, and
 * listeners write their names into a shared vector, from which a test reads who was called and in
 * what order. Further tests change the table from inside a callback or let a callback throw. The
 * last one needs a full engine with scenes, because it destroys components that are still listed.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "app/Messenger.h"
#include "engine/Context.h"
#include "engine/GameObject.h"
#include "support/EngineHarness.h"

namespace {

struct Listener {
    std::vector<std::string>* calls = nullptr;
    std::string name;
    void OnData() { calls->push_back(name); }
    // Leaves a different entry from OnData, so a call to the wrong method of the right target
    // would show.
    void OnOther() { calls->push_back(name + ".other"); }
};

class MessengerTest : public ::testing::Test {
protected:
    const engine::Context run_;  // the broadcast table starts empty with each run
    std::vector<std::string> calls;
};

TEST_F(MessengerTest, BroadcastWithoutListenersDoesNothing) {
    EXPECT_NO_THROW(Messenger::Broadcast("DataUpdated"));
    EXPECT_FALSE(Messenger::HasListeners("DataUpdated"));
}

TEST_F(MessengerTest, CallsInOrderOfAdditionAndOncePerAddition) {
    Listener a{&calls, "a"};
    Listener b{&calls, "b"};
    Messenger::AddListener("DataUpdated", {&a, &Listener::OnData});
    Messenger::AddListener("DataUpdated", {&b, &Listener::OnData});
    // The second addition of the same callback is kept as an entry of its own, giving a, b, a. One
    // removal then takes away one entry, not both.
    Messenger::AddListener("DataUpdated", {&a, &Listener::OnData});
    Messenger::AddListener("Other", {&b, &Listener::OnOther});

    Messenger::Broadcast("DataUpdated");
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b", "a"}));

    calls.clear();
    Messenger::RemoveListener("DataUpdated", {&a, &Listener::OnData});
    Messenger::Broadcast("DataUpdated");
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b"}));
}

// RemoveListener depends on this equality: callers pass a newly built callback, and it has to
// match the stored one by target and method.
TEST_F(MessengerTest, CallbacksOfSameTargetAndMethodAreEqual) {
    Listener a{&calls, "a"};
    Listener b{&calls, "b"};
    const OnBroadcast first(&a, &Listener::OnData);
    EXPECT_EQ(first, OnBroadcast(&a, &Listener::OnData));
    EXPECT_FALSE(first == OnBroadcast(&b, &Listener::OnData));
    EXPECT_FALSE(first == OnBroadcast(&a, &Listener::OnOther));
}

TEST_F(MessengerTest, RemovesTheLastEqualOneAndDropsTheEmptyName) {
    Listener a{&calls, "a"};
    Listener b{&calls, "b"};
    Messenger::AddListener("DataUpdated", {&a, &Listener::OnData});
    Messenger::AddListener("DataUpdated", {&b, &Listener::OnData});
    Messenger::AddListener("DataUpdated", {&a, &Listener::OnData});

    // The list is a, b, a and the search runs from the end, leaving a, b. Removing the first match
    // would leave b, a, which is why the order is checked and not just the count.
    Messenger::RemoveListener("DataUpdated", {&a, &Listener::OnData});
    Messenger::Broadcast("DataUpdated");
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b"}));  // the earlier "a" stayed in front

    // Nothing equal: nothing removed, no error.
    Messenger::RemoveListener("DataUpdated", {&a, &Listener::OnOther});
    EXPECT_EQ(Messenger::ListenerCount("DataUpdated"), 2u);

    // With its last callback the name itself leaves the table, and that changes what a removal
    // does: under a listed name a callback without a match is ignored, under an unlisted name the
    // call throws out_of_range.
    Messenger::RemoveListener("DataUpdated", {&a, &Listener::OnData});
    Messenger::RemoveListener("DataUpdated", {&b, &Listener::OnData});
    EXPECT_FALSE(Messenger::HasListeners("DataUpdated"));
    EXPECT_THROW(Messenger::RemoveListener("DataUpdated", {&b, &Listener::OnData}),
                 std::out_of_range);
    EXPECT_FALSE(Messenger::HasListeners("DataUpdated"));
}

TEST_F(MessengerTest, NamesCompareExactly) {
    Listener a{&calls, "a"};
    Messenger::AddListener("DataUpdated", {&a, &Listener::OnData});
    // Neither case nor the trailing space is evened out, so these are two other names without
    // listeners, and broadcasting them is no error.
    Messenger::Broadcast("dataupdated");
    Messenger::Broadcast("DataUpdated ");
    EXPECT_TRUE(calls.empty());
    EXPECT_THROW(Messenger::RemoveListener("dataupdated", {&a, &Listener::OnData}),
                 std::out_of_range);
}

// Listeners that change the table while a broadcast runs.
struct SelfEditing {
    std::vector<std::string>* calls = nullptr;
    Listener* late = nullptr;
    // Edits the list while Broadcast is going through it: its own entry goes, and the late
    // listener is added behind the remaining ones.
    void RemoveSelfAndAddLate() {
        calls->push_back("editor");
        Messenger::RemoveListener("DataUpdated", {this, &SelfEditing::RemoveSelfAndAddLate});
        Messenger::AddListener("DataUpdated", {late, &Listener::OnData});
    }
};

TEST_F(MessengerTest, ChangesDuringBroadcastCountFromTheNextOne) {
    Listener late{&calls, "late"};
    Listener b{&calls, "b"};
    SelfEditing editor{&calls, &late};
    Messenger::AddListener("DataUpdated", {&editor, &SelfEditing::RemoveSelfAndAddLate});
    Messenger::AddListener("DataUpdated", {&b, &Listener::OnData});

    // This broadcast keeps to the list it started with, editor and b. The table already holds b
    // and late by the time it ends, and the next broadcast calls those.
    Messenger::Broadcast("DataUpdated");
    EXPECT_EQ(calls, (std::vector<std::string>{"editor", "b"}));

    calls.clear();
    Messenger::Broadcast("DataUpdated");
    EXPECT_EQ(calls, (std::vector<std::string>{"b", "late"}));
}

struct Failing {
    void Fail() { throw std::runtime_error("listener failed"); }
};

TEST_F(MessengerTest, FailingCallbackEndsBroadcastAndReachesTheBroadcaster) {
    Listener a{&calls, "a"};
    Listener b{&calls, "b"};
    Failing failing;
    Messenger::AddListener("DataUpdated", {&a, &Listener::OnData});
    Messenger::AddListener("DataUpdated", {&failing, &Failing::Fail});
    Messenger::AddListener("DataUpdated", {&b, &Listener::OnData});

    // The exception passes through Broadcast to its caller, so b, standing behind the failing
    // callback, is not reached. The table is untouched, and the failing callback is still among
    // its three entries.
    EXPECT_THROW(Messenger::Broadcast("DataUpdated"), std::runtime_error);
    EXPECT_EQ(calls, (std::vector<std::string>{"a"}));
    EXPECT_EQ(Messenger::ListenerCount("DataUpdated"), 3u);
}

// A component that listens and forgets to stop when it goes.
class DataListener : public engine::Component {
public:
    // Points to a counter outside the component, which can still be read once the component has
    // been destroyed.
    int* seen = nullptr;
    void OnData() { ++*seen; }
};

// Loads the scene again, which destroys every object of the old one at once.
struct SceneReloader {
    engine::Engine* engine = nullptr;
    // The load happens inside the callback, so the old scene's objects are already gone when
    // Broadcast moves on to its next entry.
    void OnData() { engine->LoadSceneNow("Empty"); }
};

TEST(MessengerLifetimeTest, ADestroyedComponentsListenersAreNeverCalled) {
    testing_support::EngineHarness harness;
    harness.Engine().RegisterScene("Empty", [](engine::Scene&) {});
    harness.Engine().LoadSceneNow("Empty");
    int goneCalls = 0;
    int staysCalls = 0;
    auto& gone = engine::CreateObject("gone").AddComponent<DataListener>();
    gone.seen = &goneCalls;
    auto& stays = engine::CreateObject("stays").AddComponent<DataListener>();
    stays.seen = &staysCalls;
    Messenger::AddListener("DataUpdated", {&gone, &DataListener::OnData});
    Messenger::AddListener("DataUpdated", {&stays, &DataListener::OnData});

    engine::Destroy(gone.gameObject());
    // Destroy is completed by the frame, so the broadcast comes after the component's end.
    harness.Frames(1);
    Messenger::Broadcast("DataUpdated");
    EXPECT_EQ(goneCalls, 0);
    EXPECT_EQ(staysCalls, 1);
    EXPECT_EQ(Messenger::ListenerCount("DataUpdated"), 1u) << "the dead one left the table";

    // Destroyed by a callback before it, within the same broadcast.
    SceneReloader reloader{&harness.Engine()};
    // Removed and added again to get behind the reloader. In its old place, stays would be called
    // before the scene is replaced, and the case would not arise.
    Messenger::RemoveListener("DataUpdated", {&stays, &DataListener::OnData});
    Messenger::AddListener("DataUpdated", {&reloader, &SceneReloader::OnData});
    Messenger::AddListener("DataUpdated", {&stays, &DataListener::OnData});
    Messenger::Broadcast("DataUpdated");
    // Still the 1 from the broadcast before. The one entry left is the reloader, a plain struct
    // that doesn't belong to the scene.
    EXPECT_EQ(staysCalls, 1);
    EXPECT_EQ(harness.TryFind("stays"), nullptr);
    EXPECT_EQ(Messenger::ListenerCount("DataUpdated"), 1u);
}

}  // namespace
