/*
 * Exercises a queue that takes actions and routines from several threads and runs them when the
 * engine steps a frame. Each test queues work through the helper or its sender, steps frames with
 * the harness, then compares what was appended to the calls list. Enqueue on its own runs nothing,
 * so the checks placed between a call and the next frame matter as much as those after it.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "app/ThreadHelper.h"
#include "engine/GameObject.h"
#include "support/EngineHarness.h"

namespace {

class ThreadHelperTest : public ::testing::Test {
protected:
    testing_support::EngineHarness harness;
    // Members are initialized in declaration order, so the harness has to stay above this line:
    // the initializer already loads a scene through it.
    ThreadHelper& helper = LoadEmptyScene(harness).AddComponent<ThreadHelper>();
    std::vector<std::string> calls;

    static engine::GameObject& LoadEmptyScene(testing_support::EngineHarness& h) {
        // The scene stays registered under this name, so a test can load it again to end the one
        // that holds the helper.
        h.Engine().RegisterScene("Empty", [](engine::Scene&) {});
        h.Engine().LoadSceneNow("Empty");
        return engine::CreateObject("threadHelper");
    }
};

TEST_F(ThreadHelperTest, ActionsQueuedInOneFrameRunInOrderAtTheNextDrain) {
    harness.Frames(1);
    helper.Enqueue([this] { calls.push_back("first"); });
    helper.Enqueue([this] { calls.push_back("second"); });
    EXPECT_TRUE(calls.empty());
    harness.Frames(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(helper.QueuedCount(), 0u);
    // Two more frames show that a drained action is not run a second time.
    harness.Frames(2);
    EXPECT_EQ(calls.size(), 2u);
}

TEST_F(ThreadHelperTest, ActionQueuedByAnActionRunsInTheSameDrain) {
    helper.Enqueue([this] {
        calls.push_back("outer");
        // This call comes from inside the drain, on the draining thread, so it has to return while
        // the drain is under way.
        helper.Enqueue([this] { calls.push_back("inner"); });
    });
    harness.Frames(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"outer", "inner"}));
}

TEST_F(ThreadHelperTest, FailingActionEndsTheDrainAndTheRestRunNextFrame) {
    helper.Enqueue([this] { calls.push_back("a"); });
    helper.Enqueue([] { throw std::runtime_error("action failed"); });
    helper.Enqueue([this] { calls.push_back("c"); });
    harness.Frames(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"a"}));
    EXPECT_TRUE(harness.LogContains("action failed"));
    // Three were queued: one ran and the failing one has already left the queue, so it is not
    // retried and only the last remains.
    EXPECT_EQ(helper.QueuedCount(), 1u);
    harness.Frames(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "c"}));
    // The lock was released with the failure: another thread can still queue.
    std::thread([this] { helper.Enqueue([this] { calls.push_back("d"); }); }).join();
    harness.Frames(1);
    EXPECT_EQ(calls.back(), "d");
}

engine::Routine FailingRoutine() {
    throw std::runtime_error("routine failed");
    // Unreachable, but it makes the function a coroutine. Without it the exception would leave the
    // call itself, before Enqueue got a routine.
    co_return;
}

TEST_F(ThreadHelperTest, RoutineFailingInItsFirstStepEndsTheDrainToo) {
    helper.Enqueue(FailingRoutine());
    helper.Enqueue([this] { calls.push_back("after"); });
    harness.Frames(1);
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(harness.LogContains("routine failed"));
    harness.Frames(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"after"}));
}

// The coroutine keeps the reference across its suspension, so the vector must live until the last
// step.
engine::Routine TwoSteps(std::vector<std::string>& calls) {
    calls.push_back("step 1");
    co_await engine::NextFrame{};
    calls.push_back("step 2");
}

TEST_F(ThreadHelperTest, QueuedRoutineStartsAtTheDrainAndGoesOnNextFrame) {
    helper.Enqueue(TwoSteps(calls));
    EXPECT_TRUE(calls.empty());
    harness.Frames(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"step 1"}));
    harness.Frames(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"step 1", "step 2"}));
}

TEST_F(ThreadHelperTest, ActionsFromOtherThreadsRunOnTheMainThread) {
    constexpr int Threads = 4;
    constexpr int PerThread = 250;
    const auto mainThread = std::this_thread::get_id();
    // These plain variables need no lock as long as the actions run on the main thread, which also
    // reads them.
    int ran = 0;
    bool allOnMain = true;
    // Starting at -1 lets the first action of a thread, i = 0, pass the same i - 1 test as the
    // later ones.
    std::vector<int> lastSeen(Threads, -1);
    bool inOrderPerThread = true;

    std::vector<std::thread> threads;
    for (int t = 0; t < Threads; ++t) {
        // The thread index is copied because the loop goes on changing it; the other captures
        // outlive the threads, which are joined below.
        threads.emplace_back([&, t] {
            for (int i = 0; i < PerThread; ++i) {
                helper.Enqueue([&, t, i] {
                    ++ran;
                    allOnMain = allOnMain && std::this_thread::get_id() == mainThread;
                    inOrderPerThread =
                        inOrderPerThread && lastSeen[static_cast<std::size_t>(t)] == i - 1;
                    lastSeen[static_cast<std::size_t>(t)] = i;
                });
            }
        });
    }
    // Drain while the threads are still queueing.
    while (ran < Threads * PerThread) {
        harness.Frames(1);
    }
    for (auto& thread : threads) {
        thread.join();
    }
    // With all producers joined, another frame would push the count above 4 * 250 = 1000 if an
    // action were run twice.
    harness.Frames(1);
    EXPECT_EQ(ran, Threads * PerThread);
    EXPECT_TRUE(allOnMain);
    EXPECT_TRUE(inOrderPerThread);
}

// A worker keeps a sender, not the helper: when the helper's scene ends, what the worker still
// sends is dropped and says so, and the engine is not reached from the worker at all.
TEST_F(ThreadHelperTest, ASenderOutlivesItsHelperAndDropsWhatComesAfter) {
    const ThreadHelper::Sender sender = helper.GetSender();
    bool sent = false;
    // Joining before the check orders the thread's write to the flag before the read here.
    std::thread([&] { sent = sender.Enqueue([this] { calls.push_back("in time"); }); }).join();
    harness.Frames(1);
    EXPECT_TRUE(sent);
    EXPECT_EQ(calls, (std::vector<std::string>{"in time"}));

    // No frame follows before the scene is replaced, so this action is still waiting when its
    // helper goes.
    sender.Enqueue([this] { calls.push_back("queued when the scene ended"); });
    // From here on only the sender may be used; the helper reference belongs to the scene that has
    // ended.
    harness.Engine().LoadSceneNow("Empty");
    std::thread([&] { sent = sender.Enqueue([this] { calls.push_back("too late"); }); }).join();
    harness.Frames(2);
    EXPECT_FALSE(sent);
    EXPECT_EQ(calls, (std::vector<std::string>{"in time"}));
}

}  // namespace
