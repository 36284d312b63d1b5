/*
 * Drives the cloud key-value store against a backend that tests can hold, fail or make misreport,
 * and against a clock that moves only by hand. A synchronise starts on the test thread, its
 * exchange reaches the backend on a worker thread, and the answer comes back through Update to the
 * listeners, again on the test thread. The fixture collects those answers and the log lines, so a
 * test asks for a synchronise, updates until the expected number of answers is in, then checks
 * values, log and recorded exchanges. The backend's state sits in one shared control block, which
 * both threads touch and which outlives any single store.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/Context.h"
#include "engine/Log.h"
#include "services/CloudKeyValueStore.h"
#include "services/MemoryCloudBackend.h"

namespace {
using namespace std::chrono_literals;

// A backend over memory values that a test can stop, fail or make lie about what it read.
struct BackendControl {
    std::mutex lock;
    // Signals in both directions: the backend announces a new entry in seen, and Release announces
    // that hold is off.
    std::condition_variable changed;
    // While set, a call stays inside the backend after it has been recorded.
    bool hold = false;
    // When not empty, a call fails with this text before it reaches values, so its writes are not
    // stored.
    std::string failWith;
    // Read only together with failWith; None there stands for a failure that names no kind.
    ICloudBackend::Failure failure = ICloudBackend::Failure::None;
    bool garbleReadBack = false;
    // Filled on entry, before the hold and the failure, so stuck and failed calls count too.
    std::vector<ICloudBackend::Exchange> seen;
    // Shared by the backends of all stores a test makes, which lets a second store play another
    // device of the same player.
    MemoryCloudBackend values;
};

class ControlledBackend final : public ICloudBackend {
public:
    // Shares the control block instead of owning it: the store takes the backend away, yet the
    // test can still steer it, and a call still running keeps the block alive.
    explicit ControlledBackend(std::shared_ptr<BackendControl> control)
        : control_(std::move(control)) {}

    Result Synchronize(const Exchange& exchange) override {
        std::unique_lock lock(control_->lock);
        control_->seen.push_back(exchange);
        control_->changed.notify_all();
        // Waiting gives up the mutex, so Release and WaitUntilBackendCalled can take it while this
        // call hangs.
        control_->changed.wait(lock, [&] { return !control_->hold; });
        if (!control_->failWith.empty()) {
            return {false, control_->failWith, {}, control_->failure};
        }
        Result result = control_->values.Synchronize(exchange);
        if (control_->garbleReadBack) {
            for (auto& [key, value] : result.values) {
                // Only the returned copy is changed: "two" is stored as "two" but read back as
                // "two?".
                value += "?";
            }
        }
        return result;
    }
    std::string Describe() const override { return "the test backend"; }

private:
    std::shared_ptr<BackendControl> control_;
};

class CloudKeyValueStoreTest : public ::testing::Test {
protected:
    CloudKeyValueStoreTest() {
        engine::Debug::SetSink([this](const std::string& line) { log_.push_back(line); });
        store_ = MakeStore();
        // Added before any listener of a test, so answers_ records an answer before those run.
        store_->AddDidSynchronizeListener([this](bool success) { answers_.push_back(success); });
    }
    ~CloudKeyValueStoreTest() override {
        // A worker still held in the backend is let go before the store is destroyed.
        Release();
        store_.reset();
    }

    std::unique_ptr<CloudKeyValueStore> MakeStore() {
        // The lambda copies the shared pointer, not the time, so moving *now_ in a test moves the
        // store's clock.
        return std::make_unique<CloudKeyValueStore>(std::make_unique<ControlledBackend>(control_),
                                                    [now = now_] { return *now; });
    }
    // Updates until `count` answers have come (from the worker thread), within a bound.
    void UpdateUntilAnswers(std::size_t count) {
        // Real time, because the store's clock stands still and could not end this loop if an
        // answer went missing.
        const auto until = std::chrono::steady_clock::now() + 10s;
        while (answers_.size() < count && std::chrono::steady_clock::now() < until) {
            store_->Update();
            std::this_thread::sleep_for(1ms);
        }
        // Exact, so a surplus answer fails as well. A failed ASSERT here leaves only this helper,
        // not the test.
        ASSERT_EQ(answers_.size(), count);
    }
    void WaitUntilBackendCalled(std::size_t calls) {
        // The count runs from the start of the test. The predicate is checked first, so a call
        // that came in earlier is not missed.
        std::unique_lock lock(control_->lock);
        ASSERT_TRUE(
            control_->changed.wait_for(lock, 10s, [&] { return control_->seen.size() >= calls; }));
    }
    void Release() {
        {
            // Changing hold under the mutex keeps a worker that has just tested it from going to
            // sleep after the notification.
            const std::lock_guard lock(control_->lock);
            control_->hold = false;
        }
        control_->changed.notify_all();
    }
    bool Logged(const std::string& fragment) const {
        for (const auto& line : log_) {
            if (line.find(fragment) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

    std::shared_ptr<BackendControl> control_ = std::make_shared<BackendControl>();
    // Starts at the clock's epoch and stays there until a test adds to it, so a slow machine
    // cannot cause a timeout by itself.
    std::shared_ptr<CloudKeyValueStore::Clock::time_point> now_ =
        std::make_shared<CloudKeyValueStore::Clock::time_point>();
    std::unique_ptr<CloudKeyValueStore> store_;
    // Answers of store_ alone; a second store needs a listener of its own.
    std::vector<bool> answers_;
    std::vector<std::string> log_;
    const engine::Context run_;  // last: its log sink writes to log_
};

TEST_F(CloudKeyValueStoreTest, AnswersEachSynchroniseOnceInOrderAndReadsTheValuesBack) {
    store_->Initialize("alice");
    store_->SetString("data", "one");
    EXPECT_EQ(store_->GetString("data"), "one");  // set here, before any synchronise
    store_->Synchronize();
    // Nothing was set since the first synchronise, so this exchange carries no writes but still
    // asks for the key.
    store_->Synchronize();
    store_->Update();
    UpdateUntilAnswers(2);
    EXPECT_EQ(answers_, (std::vector<bool>{true, true}));
    EXPECT_EQ(store_->GetString("data"), "one");
    EXPECT_EQ(control_->values.Stored("alice", "data"), "one");
    ASSERT_EQ(control_->seen.size(), 2u);
    EXPECT_EQ(control_->seen[0].playerId, "alice");
    EXPECT_EQ(control_->seen[0].writes.at("data"), "one");
    EXPECT_TRUE(control_->seen[1].writes.empty()) << "a value is sent once";
    EXPECT_EQ(control_->seen[1].keys.count("data"), 1u);

    // A fresh start on another device finds the value of a watched key only.
    auto other = MakeStore();
    other->Initialize("alice");
    other->WatchKey("data");
    std::vector<bool> otherAnswers;
    other->AddDidSynchronizeListener([&](bool success) { otherAnswers.push_back(success); });
    other->Synchronize();
    const auto until = std::chrono::steady_clock::now() + 10s;
    while (otherAnswers.empty() && std::chrono::steady_clock::now() < until) {
        other->Update();
        std::this_thread::sleep_for(1ms);
    }
    EXPECT_EQ(otherAnswers, std::vector<bool>{true});
    EXPECT_EQ(other->GetString("data"), "one");
    // Neither set nor watched on this store, so it has no value.
    EXPECT_EQ(other->GetString("other"), std::nullopt);
}

TEST_F(CloudKeyValueStoreTest, AFailedSynchroniseSaysWhyAndDropsTheValuesItCarried) {
    store_->Initialize("alice");
    control_->failWith = "cannot write '/cloud/data': No space left on device";
    store_->SetString("data", "lost");
    store_->Synchronize();
    UpdateUntilAnswers(1);
    EXPECT_FALSE(answers_[0]);
    EXPECT_TRUE(
        Logged("[CloudKeyValueStore] Synchronize : failed: cannot write '/cloud/data': "
               "No space left on device"));
    // The failure takes back the local value too, and no earlier one was read that could stand in
    // for it.
    EXPECT_EQ(store_->GetString("data"), std::nullopt);

    control_->failWith.clear();
    store_->Synchronize();
    UpdateUntilAnswers(2);
    EXPECT_TRUE(answers_[1]);
    EXPECT_TRUE(control_->seen[1].writes.empty()) << "a failed value is not sent again";

    // A backend that reads back something else than it was given has not saved it.
    control_->garbleReadBack = true;
    // The backend stores "two" but returns "two?", and the store compares what it wrote with what
    // it read.
    store_->SetString("data", "two");
    store_->Synchronize();
    UpdateUntilAnswers(3);
    EXPECT_FALSE(answers_[2]);
    EXPECT_TRUE(Logged("'data' read back from the test backend is not what was written"));
}

TEST_F(CloudKeyValueStoreTest,
       AHungBackendIsAnsweredAsFailedAfterTenSecondsAndItsLateAnswerIsDropped) {
    store_->Initialize("alice");
    control_->hold = true;
    store_->SetString("data", "late");
    store_->Synchronize();
    // Makes sure the call is stuck inside the backend before the clock moves.
    WaitUntilBackendCalled(1);
    *now_ += 9s;
    // 9 s is still within the limit; the further second brings it to exactly 10 s, which already
    // counts as too late.
    store_->Update();
    EXPECT_TRUE(answers_.empty());
    *now_ += 1s;
    store_->Update();
    ASSERT_EQ(answers_, std::vector<bool>{false});
    EXPECT_TRUE(Logged("no answer from the test backend within 10 s"));
    EXPECT_EQ(store_->LastAnswer().failure, ICloudBackend::Failure::Timeout);
    EXPECT_TRUE(store_->LastAnswer().maybeWritten) << "its value may still be written";

    // The next one waits behind the hung call, and is answered once the backend comes back.
    store_->SetString("data", "next");
    // Its own ten seconds start at the moved clock, which now stands still, so it cannot time out
    // while it waits.
    store_->Synchronize();
    Release();
    UpdateUntilAnswers(2);
    EXPECT_EQ(answers_, (std::vector<bool>{false, true}));
    EXPECT_EQ(store_->GetString("data"), "next");
    for (int i = 0; i < 20; ++i) {
        store_->Update();  // the late answer of the first never arrives as a third
    }
    EXPECT_EQ(answers_.size(), 2u);
}

TEST_F(CloudKeyValueStoreTest, WaitingForAnswersAnswersEachSynchroniseAtTheNextUpdate) {
    store_->Initialize("alice");
    store_->SetWaitForAnswers(true);
    control_->hold = true;
    store_->SetString("data", "one");
    store_->Synchronize();
    // Update blocks the test thread until the answer is there, so another thread has to release
    // the backend.
    std::thread slowServer([this] {
        WaitUntilBackendCalled(1);
        std::this_thread::sleep_for(50ms);
        Release();
    });
    // A single call is enough here, where the other tests have to poll.
    store_->Update();
    slowServer.join();
    EXPECT_EQ(answers_, std::vector<bool>{true});
    EXPECT_EQ(store_->GetString("data"), "one");
}

TEST_F(CloudKeyValueStoreTest, WithoutAPlayerEverySynchroniseFailsWithoutTheBackend) {
    // No Initialize came first, so the store has no player to synchronise for.
    store_->SetString("data", "x");
    store_->Synchronize();
    EXPECT_TRUE(answers_.empty()) << "answered later, not from inside the call";
    store_->Update();
    EXPECT_EQ(answers_, std::vector<bool>{false});
    EXPECT_TRUE(control_->seen.empty());
    // A key that looks like a path is refused when it is set, before any synchronise.
    EXPECT_THROW(store_->SetString("../data", "x"), std::invalid_argument);
}

TEST_F(CloudKeyValueStoreTest, AListenerRemovedDuringANotificationIsNotCalledByIt) {
    int second = 0;
    int secondId = 0;
    // Captures secondId by reference, since the id is known only once the next listener has been
    // added.
    store_->AddDidSynchronizeListener(
        [&](bool) { store_->RemoveDidSynchronizeListener(secondId); });
    secondId = store_->AddDidSynchronizeListener([&](bool) { ++second; });
    store_->Synchronize();
    store_->Update();
    // The fixture's listener still got the answer, so the notification did run.
    EXPECT_EQ(answers_.size(), 1u);
    EXPECT_EQ(second, 0);
}

TEST_F(CloudKeyValueStoreTest, AStoreWhoseBackendHangsCanGoWithoutWaitingForIt) {
    store_->Initialize("alice");
    control_->hold = true;
    store_->Synchronize();
    WaitUntilBackendCalled(1);
    store_.reset();  // would never return if it waited for the worker
    // Lets the abandoned worker leave the backend; the shared control block is still there for it.
    Release();
}
// The backend must be done before the store answers, or the next synchronise would wait behind
// it: each exchange carries a deadline from its own call, earlier than the store's answer.
TEST_F(CloudKeyValueStoreTest, EachExchangeMustEndBeforeTheStoreAnswersIt) {
    using Clock = CloudKeyValueStore::Clock;
    store_->Initialize("alice");
    control_->hold = true;
    // Real times just before and after each Synchronize; the moment the store took for the
    // deadline lies between them.
    std::vector<std::pair<Clock::time_point, Clock::time_point>> calls;
    for (int i = 0; i < 2; ++i) {
        const Clock::time_point before = Clock::now();
        store_->Synchronize();  // the second waits behind the first
        calls.emplace_back(before, Clock::now());
        // In the first round this pins the first exchange in the backend; in the second it returns
        // at once, as that call is already counted.
        WaitUntilBackendCalled(1);
    }
    Release();
    UpdateUntilAnswers(2);
    ASSERT_EQ(control_->seen.size(), 2u);
    for (std::size_t i = 0; i < calls.size(); ++i) {
        SCOPED_TRACE(i);
        const Clock::time_point deadline = control_->seen[i].deadline;
        // With the 10 s limit, each deadline must fall more than 5 s after its own call began and
        // less than 10 s after it returned, even for the exchange that had to queue.
        EXPECT_LT(deadline, calls[i].second + CloudKeyValueStore::MaxSyncTime);
        EXPECT_GT(deadline, calls[i].first + CloudKeyValueStore::MaxSyncTime / 2);
    }
}

TEST_F(CloudKeyValueStoreTest, EachAnswerSaysWhatKindOfFailureItWas) {
    using Failure = ICloudBackend::Failure;
    store_->Initialize("alice");
    // One byte over the limit, the smallest value that must be refused.
    const std::string tooLarge(ICloudBackend::MaxValueBytes + 1, 'x');
    const struct {
        const char* name;
        std::string failWith;
        // What the backend reports, while expected is what the store should make of it: a failure
        // given as None comes out as Other.
        Failure given;
        std::string stored;
        Failure expected;
    } cases[] = {
        {"success", "", Failure::None, "one", Failure::None},
        {"a refused password", "refused", Failure::LoginRefused, "", Failure::LoginRefused},
        {"a failure of no kind", "broken", Failure::None, "", Failure::Other},
        {"a value larger than the store takes", "", Failure::None, tooLarge, Failure::TooLarge},
    };
    std::size_t count = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        control_->failWith = c.failWith;
        control_->failure = c.given;
        // Writes straight to the stored values, past the controlled backend, so failWith does not
        // stop it and seen does not record it.
        control_->values.Synchronize({"alice", {{"data", c.stored}}, {}});
        store_->WatchKey("data");
        store_->Synchronize();
        // The store and answers_ carry over from case to case, so the awaited total grows by one
        // each time.
        UpdateUntilAnswers(++count);
        EXPECT_EQ(answers_.back(), c.expected == Failure::None);
        EXPECT_EQ(store_->LastAnswer().ok, c.expected == Failure::None);
        EXPECT_EQ(store_->LastAnswer().failure, c.expected);
        EXPECT_FALSE(store_->LastAnswer().maybeWritten) << "it carried no value";
    }
    // "one" was read in the first case. The later cases stored an empty and an oversized value,
    // but their synchronises failed and carried no write, so the value read before stays.
    EXPECT_EQ(store_->GetString("data"), "one") << "a failed read changes nothing";
}
}  // namespace
