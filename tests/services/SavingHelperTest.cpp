/*
 * Drives saving and loading through the game's services on top of in-memory or failing cloud
 * backends, and checks the handler's answer, the log, the hashed values and the prefs behind them.
 * A test hands a backend to a ServicesFixture, calls SaveGame or LoadGame, then steps frames until
 * the handler has answered, since with services available the answer comes on a later frame. Tests
 * that need a cloud save write it to the memory backend before the fixture takes over. The shared
 * pointers to memory, switch and gate let a test watch or change a backend after giving it away.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "app/Messenger.h"
#include "data/PrefHashedValContainer.h"
#include "model/Constants.h"
#include "services/MemoryCloudBackend.h"
#include "services/SavingHelper.h"
#include "services/ServicesHelper.h"
#include "support/FreshState.h"
#include "support/ServicesFixture.h"

namespace {
using testing_support::ServicesFixture;
using namespace std::chrono_literals;

// Shares its values with the test, which keeps a pointer to them.
class SharedMemoryBackend final : public ICloudBackend {
public:
    explicit SharedMemoryBackend(std::shared_ptr<MemoryCloudBackend> memory)
        : memory_(std::move(memory)) {}
    Result Synchronize(const Exchange& exchange) override { return memory_->Synchronize(exchange); }
    std::string Describe() const override { return "memory"; }

private:
    std::shared_ptr<MemoryCloudBackend> memory_;
};

// The memory cloud behind a switch the test turns off.
class SwitchableBackend final : public ICloudBackend {
public:
    SwitchableBackend(std::shared_ptr<MemoryCloudBackend> memory, std::shared_ptr<bool> up)
        : memory_(std::move(memory)), up_(std::move(up)) {}
    Result Synchronize(const Exchange& exchange) override {
        // Read on each call, so the test can flip the switch after the fixture has taken the
        // backend. While it is off the memory is not touched, and what was stored there stays.
        if (!*up_) {
            return {false, "the server is down", {}};
        }
        return memory_->Synchronize(exchange);
    }
    std::string Describe() const override { return "memory"; }

private:
    std::shared_ptr<MemoryCloudBackend> memory_;
    std::shared_ptr<bool> up_;
};

// Holds no values, so a snapshot the test has stored elsewhere cannot reach the game through it.
class FailingBackend final : public ICloudBackend {
public:
    Result Synchronize(const Exchange&) override { return {false, "the server is down", {}}; }
    std::string Describe() const override { return "a broken server"; }
};

// Hangs until the test lets it go.
struct Gate {
    // Guards `open` and `calls`, which the test and a hanging Synchronize both use, from different
    // threads.
    std::mutex lock;
    std::condition_variable changed;
    bool open = false;
    // Counts calls that have entered Synchronize, the ones still waiting included.
    int calls = 0;
};

class GatedBackend final : public ICloudBackend {
public:
    explicit GatedBackend(std::shared_ptr<Gate> gate) : gate_(std::move(gate)) {}
    Result Synchronize(const Exchange& exchange) override {
        {
            // The inner scope gives the lock back before the exchange runs on the memory.
            std::unique_lock lock(gate_->lock);
            ++gate_->calls;
            gate_->changed.notify_all();
            // The predicate keeps the call here through spurious wakeups and through the notify
            // above. The wait frees the lock while it sleeps, so the test can take it to read
            // `calls` or set `open`. Once the gate is open, later calls pass without sleeping.
            gate_->changed.wait(lock, [&] { return gate_->open; });
        }
        return memory_.Synchronize(exchange);
    }
    std::string Describe() const override { return "a slow server"; }

private:
    std::shared_ptr<Gate> gate_;
    MemoryCloudBackend memory_;
};

// The snapshot another device saved: 500 coins at question 13.
std::string SnapshotFromAnotherDevice() {
    testing_support::FreshStore other;
    PrefHashedValContainer::GetInt("money")->SetValue(500);
    // The value counts from 0, so 12 is question 13.
    PrefHashedValContainer::GetInt("last_question")->SetValue(12);
    // The string is built before `other` goes out of scope, so it is read from the fresh store and
    // not from whatever follows it.
    return PrefHashedValContainer::ToJsonString();
}

// A snapshot of the values given, hashed as the game hashes them, in range or not.
std::string WrittenSnapshot(const std::map<std::string, int>& values) {
    testing_support::FreshStore other;
    for (const auto& [name, value] : values) {
        // SetValue goes through the container and so writes a matching hash. A bad number such as
        // -5 then passes the hash check on loading and gets as far as the range check.
        PrefHashedValContainer::GetInt(name)->SetValue(value);
    }
    return PrefHashedValContainer::ToJsonString();
}

// Changes the first match only. If `from` is missing the test is marked as failed and the text
// comes back unchanged; without that check a case could run on an unedited snapshot, and replace
// would throw on npos.
std::string Replace(std::string text, const std::string& from, const std::string& to) {
    const auto at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

void Store(MemoryCloudBackend& memory, const std::string& text) {
    // Writes straight to the backend under "alice", the player the fixture signs in by default, so
    // a load finds the snapshot without a save having run.
    memory.Synchronize({"alice", {{SavingHelper::DataKey, text}}, {}});
}

// The log lines of `wanted`, in this order, among the others.
void ExpectInOrder(const std::vector<std::string>& log, const std::vector<std::string>& wanted) {
    // `next` is the entry looked for now, and a log line can match one entry at most. Two equal
    // entries therefore need two lines: the log A, B, A satisfies A, A, while A, B stops at 1 and
    // fails.
    std::size_t next = 0;
    for (const auto& line : log) {
        if (next < wanted.size() && line == wanted[next]) {
            ++next;
        }
    }
    EXPECT_EQ(next, wanted.size())
        << "missing or out of order: " << wanted[std::min(next, wanted.size() - 1)];
}

class SavingHelperTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture object for each test, so no test sees what another one
    // stored.
    std::shared_ptr<MemoryCloudBackend> memory_ = std::make_shared<MemoryCloudBackend>();
};

TEST_F(SavingHelperTest, TheFirstSaveOfARunSignsInFirstAndAnswersOnceTheStoreHasIt) {
    ServicesFixture f(std::make_unique<SharedMemoryBackend>(memory_));
    PrefHashedValContainer::GetInt("money")->SetValue(150);
    // Taken before the save, to be compared with the stored text as a whole string.
    const std::string snapshot = PrefHashedValContainer::ToJsonString();

    std::vector<bool> calls;
    StaticContainer::SavingHelper()->SaveGame([&](bool success) { calls.push_back(success); });
    // SaveGame has returned, but neither the answer nor the sign-in may come before a frame has
    // run.
    EXPECT_TRUE(calls.empty());
    EXPECT_FALSE(f.services_->IsSignedIn());
    ASSERT_TRUE(testing_support::FramesUntil(f.harness, [&] { return !calls.empty(); }));
    EXPECT_EQ(calls, std::vector<bool>{true});
    EXPECT_TRUE(f.services_->IsSignedIn());
    EXPECT_EQ(memory_->Stored("alice", "data"), snapshot);
    // The sign-in logs after its handler, which has started the save again.
    ExpectInOrder(f.harness.LogLines(),
                  {"[SavingHelper] SaveGame : start", "[SavingHelper] SaveGame : start",
                   "[SavingHelper] SaveGame : " + snapshot,
                   "[ServicesHelper] SignInServices : success='True'; error=''",
                   "[SavingHelper] OnGameSaved : True"});
    // The sign-in said who signed in, for a moment.
    EXPECT_EQ(f.harness.TextOf("StaticContainer/GameServicesBanner/message"), "Signed in as alice");
    f.harness.Wait(3.0f);
    EXPECT_FALSE(f.harness.IsActive("GameServicesBanner"));
    // The frames of the wait above also give a second call of the handler time to show up.
    EXPECT_EQ(calls.size(), 1u);
}

TEST_F(SavingHelperTest, ASaveOrLoadWhileOneWaitsIsDroppedWithoutItsHandler) {
    // The two rounds hold the first save at different points: when already signed in it waits for
    // the store, otherwise for the sign-in.
    for (const bool signedInBefore : {true, false}) {
        SCOPED_TRACE(signedInBefore ? "signed in before" : "first save of the run");
        ServicesFixture f(
            std::make_unique<SharedMemoryBackend>(std::make_shared<MemoryCloudBackend>()));
        if (signedInBefore) {
            bool signedIn = false;
            StaticContainer::ServicesHelper()->SignInServices([&](bool) { signedIn = true; });
            ASSERT_TRUE(f.FramesUntilSet(signedIn));
        }
        int saves = 0;
        int dropped = 0;
        SavingHelper& helper = *StaticContainer::SavingHelper();
        // A failure adds 100, so a total of 1 proves a single successful answer: two successes
        // would give 2, one failure 100.
        helper.SaveGame([&](bool success) { saves += success ? 1 : 100; });
        helper.SaveGame([&](bool) { ++dropped; });
        helper.LoadGame([&](bool) { ++dropped; });
        ASSERT_TRUE(testing_support::FramesUntil(f.harness, [&] { return saves > 0; }));
        // Extra frames after the answer, so that a late call of a dropped handler would still be
        // counted.
        f.harness.Frames(30);
        EXPECT_EQ(saves, 1);
        EXPECT_EQ(dropped, 0);
        EXPECT_EQ(f.LogCount("[SavingHelper] OnGameSaved : True"), 1);

        // Nothing is left waiting: the next save goes through.
        bool again = false;
        // `again` takes the answer itself, so a save that fails leaves it false and the wait below
        // fails with it.
        helper.SaveGame([&](bool success) { again = success; });
        ASSERT_TRUE(f.FramesUntilSet(again));
    }
}

TEST_F(SavingHelperTest, ALoadReplacesTheProgressInTheRegistryAndTheStoreBeforeItsHandler) {
    Store(*memory_, SnapshotFromAnotherDevice());
    ServicesFixture f(std::make_unique<SharedMemoryBackend>(memory_));
    // Fetched before the load and kept: the load has to change the value inside this object,
    // because code holding such a pointer would otherwise go on showing 40.
    const auto heldMoney = PrefHashedValContainer::GetInt("money");
    heldMoney->SetValue(40);
    // The views hear of it whoever started the load.
    static int heard = 0;
    // The listener is a plain function pointer and can't capture, hence the static counter; it
    // outlives the test body, so it is reset for a repeated run.
    heard = 0;
    Messenger::AddListener(Constants::BroadcastDataUpdated, OnBroadcast(+[] { ++heard; }));

    std::vector<bool> calls;
    StaticContainer::SavingHelper()->LoadGame([&](bool success) {
        calls.push_back(success);
        // Already 1 inside the handler, so the broadcast went out first. The same check after the
        // wait shows that it is not sent twice.
        EXPECT_EQ(heard, 1);
        // Already in the store: a player who quits right now keeps the loaded progress.
        EXPECT_EQ(f.harness.Prefs().GetInt("money_v", -1), 500);
        EXPECT_EQ(f.harness.Prefs().GetInt("last_question_v", -1), 12);
        EXPECT_EQ(heldMoney->Value(), 500);
    });
    ASSERT_TRUE(testing_support::FramesUntil(f.harness, [&] { return !calls.empty(); }));
    EXPECT_EQ(calls, std::vector<bool>{true});
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(PrefHashedValContainer::GetInt("last_question")->Value(), 12);
    ExpectInOrder(f.harness.LogLines(),
                  {"[SavingHelper] LoadGame : ", "[SavingHelper] OnGameLoaded : True",
                   "[SavingHelper] OnGameLoaded : " + memory_->Stored("alice", "data")});
}

TEST_F(SavingHelperTest, ALoadThatFindsNoSnapshotFailsAndChangesNothing) {
    using Failure = SavingHelper::Failure;
    const std::string snapshot = SnapshotFromAnotherDevice();
    // Each case leads to a failed load for one reason. The oversized one cuts the snapshot's
    // closing brace, adds a field of 70,000 spaces and closes it again, so it stays JSON and is
    // refused by the store for its size. The out of range ones come from WrittenSnapshot and carry
    // valid hashes.
    const struct {
        const char* name;
        std::string stored;  // empty: nothing stored at all
        bool serverDown = false;
        // The start of a log line the case must produce, so the tail can be left open, as with the
        // upper bound after "outside 0 to ".
        const char* logged = nullptr;
        // Cases that name no failure expect the general one.
        Failure failure = Failure::Failed;
    } cases[] = {
        {"nothing stored", "", false, "[SavingHelper] OnGameLoaded : True", Failure::NoSave},
        {"not JSON", "garbage", false,
         "[SavingHelper] OnGameLoaded : not loaded: not a save snapshot: not JSON"},
        // Outside bytes reach the log escaped: this would set a terminal's title and clear it.
        {"control bytes", "\033]0;X\007\033[2J", false,
         "[SavingHelper] OnGameLoaded : \\x1B]0;X\\x07\\x1B[2J"},
        {"JSON, not a snapshot", R"({"coins":999})", false,
         "[SavingHelper] OnGameLoaded : not loaded: not a save snapshot"},
        {"larger than any snapshot",
         snapshot.substr(0, snapshot.size() - 1) + ",\"pad\":\"" + std::string(70'000, ' ') + "\"}",
         false, "[CloudKeyValueStore] Synchronize : failed: 'data' on ", Failure::TooLarge},
        {"the store fails", snapshot, true, "[SavingHelper] OnGameLoaded : False"},
        // Edited: every pair must pass its hash check and keep to what the game writes.
        {"the coins edited", Replace(snapshot, "\"value\":500", "\"value\":999"), false,
         "[SavingHelper] OnGameLoaded : not loaded: 'money' fails its hash check"},
        {"the progress out of range", WrittenSnapshot({{"last_question", -5}}), false,
         "[SavingHelper] OnGameLoaded : not loaded: 'last_question' holds -5, outside 0 to "},
        {"a hint in play twice", WrittenSnapshot({{"active_hints_RandomLetter", 2}}), false,
         "[SavingHelper] OnGameLoaded : not loaded: 'active_hints_RandomLetter' holds 2, "
         "outside 0 to 1"},
        // Behind this device, and nobody to ask.
        {"an older save", WrittenSnapshot({{"last_question", 1}}), false,
         "[SavingHelper] OnGameLoaded : not loaded: the cloud save is at question 2, this device "
         "at 4",
         Failure::Declined},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto memory = std::make_shared<MemoryCloudBackend>();
        // An empty text skips the write, so the key is absent and not present with an empty value.
        if (!c.stored.empty()) {
            Store(*memory, c.stored);
        }
        std::unique_ptr<ICloudBackend> backend;
        if (c.serverDown) {
            backend = std::make_unique<FailingBackend>();
        } else {
            backend = std::make_unique<SharedMemoryBackend>(memory);
        }
        ServicesFixture f(std::move(backend));
        PrefHashedValContainer::GetInt("money")->SetValue(40);
        // 3 is question 4. The older save holds 1, question 2, and is declined for being behind.
        PrefHashedValContainer::GetInt("last_question")->SetValue(3);
        // A copy of all stored prefs, so the comparison below also catches a change to a key that
        // this test does not name.
        const auto before = f.harness.Prefs().Values();
        static int heard = 0;
        heard = 0;
        Messenger::AddListener(Constants::BroadcastDataUpdated, OnBroadcast(+[] { ++heard; }));

        std::vector<bool> calls;
        StaticContainer::SavingHelper()->LoadGame([&](bool success) { calls.push_back(success); });
        ASSERT_TRUE(testing_support::FramesUntil(f.harness, [&] { return !calls.empty(); }));
        EXPECT_EQ(calls, std::vector<bool>{false});
        EXPECT_EQ(StaticContainer::SavingHelper()->LastFailure(), c.failure);
        EXPECT_EQ(f.harness.Prefs().Values(), before);
        EXPECT_EQ(PrefHashedValContainer::GetInt("money")->Value(), 40);
        EXPECT_EQ(PrefHashedValContainer::GetInt("last_question")->Value(), 3);
        EXPECT_EQ(heard, 0) << "no view is told of a load that changed nothing";
        bool found = false;
        for (const auto& line : f.harness.LogLines()) {
            // rfind from position 0 can match only at the start of the line, which makes this a
            // prefix test.
            found = found || line.rfind(c.logged, 0) == 0;
            // Checked on all lines in all cases: no raw escape or bell byte may reach the log,
            // whoever writes the line.
            EXPECT_EQ(line.find_first_of("\033\007"), std::string::npos) << line;
        }
        EXPECT_TRUE(found) << c.logged;
    }
}

// The store keeps what its last good synchronise read back; a load whose synchronise fails
// must not take that old snapshot for the cloud's.
TEST_F(SavingHelperTest, ALoadWhoseSynchroniseFailsIgnoresWhatAnEarlierOneReadBack) {
    Store(*memory_, SnapshotFromAnotherDevice());
    const auto up = std::make_shared<bool>(true);
    ServicesFixture f(std::make_unique<SwitchableBackend>(memory_, up));
    // The load's answer, once it has come.
    const auto load = [&] {
        // Shared with the handler, so an answer that comes after the wait has given up does not
        // write to a local that is gone.
        const auto answer = std::make_shared<std::optional<bool>>();
        StaticContainer::SavingHelper()->LoadGame([answer](bool success) { *answer = success; });
        // EXPECT and not ASSERT, because ASSERT returns without a value and can't be used in a
        // lambda that returns bool. A missing answer then counts as false.
        EXPECT_TRUE(testing_support::FramesUntil(f.harness, [&] { return answer->has_value(); }));
        return answer->value_or(false);
    };
    // The first load must succeed, or there would be no earlier snapshot for the second one to
    // confuse with the cloud's.
    ASSERT_TRUE(load());
    ASSERT_EQ(PrefHashedValContainer::GetInt("money")->Value(), 500);

    *up = false;
    PrefHashedValContainer::GetInt("money")->SetValue(40);
    // Question 6 is behind the earlier snapshot's question 13, so the older save check would not
    // turn that snapshot down. If the failed load used it, the values below would change to 500
    // and 12.
    PrefHashedValContainer::GetInt("last_question")->SetValue(5);
    const auto before = f.harness.Prefs().Values();
    EXPECT_FALSE(load());
    EXPECT_EQ(f.harness.Prefs().Values(), before);
    EXPECT_EQ(PrefHashedValContainer::GetInt("money")->Value(), 40);
    EXPECT_EQ(PrefHashedValContainer::GetInt("last_question")->Value(), 5);
}

TEST_F(SavingHelperTest, WithoutGameServicesSaveAndLoadFailAtOnce) {
    auto options = ServicesFixture::AliceOptions();
    options.available = false;
    ServicesFixture f(std::make_unique<SharedMemoryBackend>(memory_), options);
    std::vector<bool> calls;
    StaticContainer::SavingHelper()->SaveGame([&](bool success) { calls.push_back(success); });
    StaticContainer::SavingHelper()->LoadGame([&](bool success) { calls.push_back(success); });
    // No frame is stepped, so both handlers were called inside SaveGame and LoadGame. The second
    // answer also shows that the failed save did not leave the helper busy, since a dropped load
    // would give none.
    EXPECT_EQ(calls, (std::vector<bool>{false, false}));
    EXPECT_FALSE(StaticContainer::ServicesHelper()->IsSignedInServices());
}

TEST_F(SavingHelperTest, ARefusedSignInFailsTheSaveAndTheNextSaveTriesAgain) {
    auto options = ServicesFixture::AliceOptions();
    options.playerId = "";  // nobody to sign in
    ServicesFixture f(std::make_unique<SharedMemoryBackend>(memory_), options);
    std::vector<bool> calls;
    // Waits for one answer after the first save and two after the second. A refused sign-in that
    // left the first save pending would get the second dropped, and the wait would fail.
    for (int i = 0; i < 2; ++i) {
        StaticContainer::SavingHelper()->SaveGame([&](bool success) { calls.push_back(success); });
        ASSERT_TRUE(testing_support::FramesUntil(
            f.harness, [&] { return calls.size() == static_cast<std::size_t>(i + 1); }));
    }
    EXPECT_EQ(calls, (std::vector<bool>{false, false}));
    // Two lines mean the second save asked for a sign-in of its own and did not reuse the first
    // refusal.
    EXPECT_EQ(f.LogCount("[ServicesHelper] SignInServices : success='False'; error='no player to "
                         "sign in: start the game with --player NAME'"),
              2);
    EXPECT_EQ(memory_->Stored("", "data"), "");
}

TEST_F(SavingHelperTest, AStoreThatHangsFailsTheSaveAfterTenSecondsAndTheNextSaveGoesThrough) {
    auto gate = std::make_shared<Gate>();
    // The clock given to the fixture stands still until the test moves it, so the timeout depends
    // on the jump below and not on how long the frames take.
    auto now = std::make_shared<CloudKeyValueStore::Clock::time_point>();
    ServicesFixture f(std::make_unique<GatedBackend>(gate), ServicesFixture::AliceOptions(),
                      [now] { return *now; });
    std::vector<bool> calls;
    StaticContainer::SavingHelper()->SaveGame([&](bool success) { calls.push_back(success); });
    // Waits until the save hangs inside the backend, so that the jump in time hits a synchronise
    // that is under way. `calls` is read under the lock because frames go on here while the
    // backend blocks another thread.
    ASSERT_TRUE(testing_support::FramesUntil(f.harness, [&] {
        const std::lock_guard lock(gate->lock);
        return gate->calls == 1;
    }));
    f.harness.Frames(5);
    // Frames alone don't end the wait while the clock stands still.
    EXPECT_TRUE(calls.empty());
    *now += 10s;
    f.harness.Frames(1);
    EXPECT_EQ(calls, std::vector<bool>{false});

    {
        const std::lock_guard lock(gate->lock);
        // Set under the lock, so the change can't fall between the waiting call's check of `open`
        // and its sleep, where the notify would be lost.
        gate->open = true;
    }
    gate->changed.notify_all();
    StaticContainer::SavingHelper()->SaveGame([&](bool success) { calls.push_back(success); });
    ASSERT_TRUE(testing_support::FramesUntil(f.harness, [&] { return calls.size() == 2; }));
    // The call that timed out is released too, but its late result must not answer the first
    // handler again or stand in for the second save's answer.
    EXPECT_EQ(calls, (std::vector<bool>{false, true}));
}

TEST_F(SavingHelperTest, ATamperedValueFailsTheSaveInsteadOfBlockingTheNextOne) {
    ServicesFixture f(std::make_unique<SharedMemoryBackend>(memory_));
    // Writes past the container, which would have stored a hash along with the value.
    f.harness.Prefs().SetInt("money_v", 999);  // no hash: edited by hand
    std::vector<bool> calls;
    StaticContainer::SavingHelper()->SaveGame([&](bool success) { calls.push_back(success); });
    ASSERT_TRUE(testing_support::FramesUntil(f.harness, [&] { return !calls.empty(); }));
    EXPECT_EQ(calls, std::vector<bool>{false});
    EXPECT_EQ(f.LogCount("[SavingHelper] SaveGame : no snapshot: Hash value corrupted."), 1);

    // The check put the coins back to 0; that snapshot saves.
    StaticContainer::SavingHelper()->SaveGame([&](bool success) { calls.push_back(success); });
    ASSERT_TRUE(testing_support::FramesUntil(f.harness, [&] { return calls.size() == 2; }));
    // The handler was called for the failure as well, so the helper is free and the second save is
    // not dropped.
    EXPECT_EQ(calls, (std::vector<bool>{false, true}));
}
}  // namespace
