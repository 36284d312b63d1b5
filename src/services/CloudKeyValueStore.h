#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "services/ICloudBackend.h"

// The cloud key-value store: texts under keys, set and read on this device and carried to and
// from a backend by Synchronize. Every Synchronize is answered by exactly one did-synchronise
// notification, delivered by Update() on the main thread, in call order, and no later than
// MaxSyncTime after the call: a backend that hangs is reported as failed and its late answer is
// dropped, so a caller waiting for the answer can never wait for good. The backend is given a
// deadline a little earlier for the whole exchange, so that it is free again by the time the
// store answers and the next synchronise starts afresh.
//
// Main thread only; the backend runs on the store's own worker thread (in Update where the
// build has no threads).
class CloudKeyValueStore {
public:
    using DidSynchronizeHandler = std::function<void(bool success)>;
    using Clock = std::chrono::steady_clock;
    using NowSource = std::function<Clock::time_point()>;

    static constexpr std::chrono::seconds MaxSyncTime{10};

    // How a synchronise ended, for the words the player is shown.
    struct Answer {
        bool ok = true;
        ICloudBackend::Failure failure = ICloudBackend::Failure::None;
        bool maybeWritten = false;  // failed, but the values it carried may have been written
    };

    // `now` and `maxSyncTime` are for tests.
    explicit CloudKeyValueStore(std::unique_ptr<ICloudBackend> backend, NowSource now = Clock::now,
                                Clock::duration maxSyncTime = MaxSyncTime);
    ~CloudKeyValueStore();
    CloudKeyValueStore(const CloudKeyValueStore&) = delete;
    CloudKeyValueStore& operator=(const CloudKeyValueStore&) = delete;

    // Whose values the store keeps; until then every synchronise fails.
    void Initialize(const std::string& playerId);
    bool IsInitialized() const { return !playerId_.empty(); }

    // Reads the key on every synchronise from now on, so that a value another device wrote is
    // found on a fresh start. A key set here is watched from then on anyway.
    void WatchKey(const std::string& key);

    // Keys are 1 to 64 letters, digits, '_' or '-' (a backend may make file names of them);
    // std::invalid_argument otherwise.
    void SetString(const std::string& key, const std::string& value);
    // The value set here since the last synchronise, else the one read back by the last
    // successful synchronise; none for a key that holds nothing.
    std::optional<std::string> GetString(const std::string& key) const;

    // Sends the values set since the last synchronise and reads every key back. A failed
    // synchronise drops the values it carried: they are not sent again by a later one.
    void Synchronize();

    // Listeners of the did-synchronise notification; the id removes one. A listener removed
    // during a notification is not called by it.
    int AddDidSynchronizeListener(DidSynchronizeHandler handler);
    void RemoveDidSynchronizeListener(int id);
    // The answer being notified (during a notification), else the last one.
    const Answer& LastAnswer() const { return lastAnswer_; }

    // Delivers the answers that have arrived or timed out. Called every frame.
    void Update();
    // With this on, Update waits (within the time limit) for the answer to the oldest
    // synchronise, so that each one is answered at the first Update after it whatever the
    // backend's speed: scripted runs then play the same every time.
    void SetWaitForAnswers(bool wait) { waitForAnswers_ = wait; }
    // Whether a synchronise waits for its answer, which a later Update delivers.
    bool Waiting() const { return !inFlight_.empty(); }

    std::string Describe() const { return description_; }
    static bool IsValidKey(const std::string& key);

private:
    struct Shared;
    struct InFlight {
        long id = 0;
        Clock::time_point deadline;
        Clock::time_point realDeadline;  // the wall clock's, for waiting
        std::map<std::string, std::string> writes;
        std::set<std::string> keys;
        std::optional<std::string> refusal;  // answered with this failure without the backend
    };

    void Finish(const InFlight& request, const ICloudBackend::Result& result);
    void Notify(const Answer& answer);

    std::shared_ptr<Shared> shared_;  // with the worker thread
    std::string description_;
    NowSource now_;
    Clock::duration maxSyncTime_;
    std::string playerId_;
    std::set<std::string> keys_;
    std::map<std::string, std::string> pending_;  // set here, not yet sent
    std::map<std::string, std::string> values_;   // as last read back
    std::vector<InFlight> inFlight_;              // oldest first
    std::map<long, ICloudBackend::Result> arrived_;
    long nextRequestId_ = 1;
    std::map<int, DidSynchronizeHandler> listeners_;
    int nextListenerId_ = 1;
    bool waitForAnswers_ = false;
    Answer lastAnswer_;
};
