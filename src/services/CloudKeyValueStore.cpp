/*
 * Keeps texts under keys in memory and exchanges them with a backend, on a worker thread where the
 * build has threads. Synchronize takes the pending values, records the request in inFlight_ and
 * queues a job in Shared; jobs run one at a time and leave their results in Shared::arrived.
 * Update collects those results and settles the requests through Finish, which checks a result,
 * updates values_ and has Notify call the listeners. Update lets go of the mutex in Shared before
 * listeners run, so they may call Synchronize, which locks it again.
 */
#include "services/CloudKeyValueStore.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <utility>

#include "engine/Log.h"
#include "engine/Threads.h"

namespace {
constexpr std::size_t MaxKeyLength = 64;

// The backend's share of the store's time limit: it answers, with its own reason, before the
// store gives up on it.
CloudKeyValueStore::Clock::duration BackendTime(CloudKeyValueStore::Clock::duration maxSyncTime) {
    // Multiplied before it is divided, so that little is lost to rounding: a limit of 10 s gives
    // the backend 9 s.
    return maxSyncTime * 9 / 10;
}

// Cuts to tenths and leaves out a zero tenth: 10 s is 100 tenths and gives "10 s", 1550 ms is cut
// to 15 and gives "1.5 s".
std::string Seconds(CloudKeyValueStore::Clock::duration duration) {
    const auto tenths =
        std::chrono::duration_cast<std::chrono::milliseconds>(duration).count() / 100;
    return std::to_string(tenths / 10) +
           (tenths % 10 != 0 ? "." + std::to_string(tenths % 10) : "") + " s";
}
}  // namespace

// What the store and its worker thread share. The worker holds it too, so a worker that is
// still inside a hung backend when the store goes can finish safely on its own.
struct CloudKeyValueStore::Shared {
    struct Job {
        long id = 0;
        ICloudBackend::Exchange exchange;
    };

    explicit Shared(std::unique_ptr<ICloudBackend> b) : backend(std::move(b)) {}

    void Run() {
        std::unique_lock lock(mutex);
        for (;;) {
            wake.wait(lock, [&] { return stop || !jobs.empty(); });
            if (stop) {
                return;
            }
            RunOldest(lock);
            if (stop) {
                return;
            }
        }
    }

    // Runs the oldest job with the lock let go while the backend works.
    void RunOldest(std::unique_lock<std::mutex>& lock) {
        // Needs the lock held and a job in the queue, and returns with the lock held again. The
        // job is moved out first because the queue may change while the lock is open.
        Job job = std::move(jobs.front());
        jobs.pop_front();
        busy = true;
        lock.unlock();
        ICloudBackend::Result result;
        try {
            result = backend->Synchronize(job.exchange);
        } catch (const std::exception& e) {
            // The exchange may have got part of the way before it threw, so its values count as
            // possibly written. An exception that left the worker thread would end the program.
            result = {false, e.what(), {}, ICloudBackend::Failure::Other, true};
        } catch (...) {
            result = {false, "unknown error", {}, ICloudBackend::Failure::Other, true};
        }
        lock.lock();
        busy = false;
        if (stop) {
            return;
        }
        arrived.emplace_back(job.id, std::move(result));
        answered.notify_all();
    }

    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable answered;
    std::deque<Job> jobs;
    std::vector<std::pair<long, ICloudBackend::Result>> arrived;
    bool stop = false;
    // True while the backend has a job; without threads, also from StartExchange until its answer
    // comes.
    bool busy = false;
    std::unique_ptr<ICloudBackend> backend;
    std::thread worker;
};

CloudKeyValueStore::CloudKeyValueStore(std::unique_ptr<ICloudBackend> backend, NowSource now,
                                       Clock::duration maxSyncTime)
    : description_(backend ? backend->Describe() : std::string()),
      now_(std::move(now)),
      maxSyncTime_(maxSyncTime) {
    if (!backend) {
        throw std::invalid_argument("CloudKeyValueStore needs a backend");
    }
    shared_ = std::make_shared<Shared>(std::move(backend));
    if constexpr (engine::HasThreads) {
        shared_->worker = std::thread([shared = shared_] { shared->Run(); });
    }
}

CloudKeyValueStore::~CloudKeyValueStore() {
    bool busy = false;
    {
        // Stop is set and busy read under one lock, so an idle worker cannot begin another job in
        // between: it wakes, sees stop and returns, which keeps the join short. Jobs not yet
        // started are dropped.
        const std::lock_guard lock(shared_->mutex);
        shared_->stop = true;
        shared_->jobs.clear();
        busy = shared_->busy;
    }
    shared_->wake.notify_all();
    // A worker stuck in a backend that ignores its time limits must not hold up the game's exit.
    if (!shared_->worker.joinable()) {
        return;
    }
    if (busy) {
        shared_->worker.detach();
    } else {
        shared_->worker.join();
    }
}

bool CloudKeyValueStore::IsValidKey(const std::string& key) {
    return !key.empty() && key.size() <= MaxKeyLength &&
           std::all_of(key.begin(), key.end(), [](char c) {
               // Plain ASCII ranges, so the result does not depend on the locale.
               return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                      c == '_' || c == '-';
           });
}

void CloudKeyValueStore::Initialize(const std::string& playerId) {
    playerId_ = playerId;
}

namespace {
void CheckKey(const std::string& key) {
    if (!CloudKeyValueStore::IsValidKey(key)) {
        throw std::invalid_argument("not a cloud key: '" + key + "'");
    }
}
}  // namespace

void CloudKeyValueStore::WatchKey(const std::string& key) {
    CheckKey(key);
    keys_.insert(key);
}

void CloudKeyValueStore::SetString(const std::string& key, const std::string& value) {
    CheckKey(key);
    keys_.insert(key);
    pending_[key] = value;
}

std::optional<std::string> CloudKeyValueStore::GetString(const std::string& key) const {
    // With "1" read back earlier and "2" set now, this gives "2"; once Synchronize has taken the
    // pending value it gives "1" again, until a successful answer puts "2" into values_.
    if (const auto it = pending_.find(key); it != pending_.end()) {
        return it->second;
    }
    if (const auto it = values_.find(key); it != values_.end()) {
        return it->second;
    }
    return std::nullopt;
}

void CloudKeyValueStore::Synchronize() {
    InFlight request;
    request.id = nextRequestId_++;
    // Two clocks are in play: deadline follows now_, which a test may replace, while realDeadline
    // and the backend's own deadline follow the steady clock.
    const Clock::time_point called = Clock::now();
    request.deadline = now_() + maxSyncTime_;
    request.realDeadline = called + maxSyncTime_;
    // The request keeps its own writes and keys, so what is set or watched from here on belongs to
    // the next synchronise.
    request.writes = std::exchange(pending_, {});
    request.keys = keys_;
    if (!IsInitialized()) {
        request.refusal = "the store has no player yet";
        // Queued and not answered on the spot, so that listeners hear of it from Update and in its
        // turn.
        inFlight_.push_back(std::move(request));
        return;
    }
    // The deadline counts from this call, also for an exchange that waits behind another.
    Shared::Job job{request.id,
                    {playerId_, request.writes, request.keys, called + BackendTime(maxSyncTime_)}};
    inFlight_.push_back(std::move(request));
    {
        const std::lock_guard lock(shared_->mutex);
        shared_->jobs.push_back(std::move(job));
    }
    shared_->wake.notify_one();
}

int CloudKeyValueStore::AddDidSynchronizeListener(DidSynchronizeHandler handler) {
    const int id = nextListenerId_++;
    // Ids only grow and the map is sorted by them, so listeners run in the order they were added.
    listeners_.emplace(id, std::move(handler));
    return id;
}

void CloudKeyValueStore::RemoveDidSynchronizeListener(int id) {
    listeners_.erase(id);
}

void CloudKeyValueStore::Update() {
    {
        std::unique_lock lock(shared_->mutex);
        if constexpr (!engine::HasThreads) {
            // No worker: the backend answers here, one frame after the call, or, when it
            // answers later by itself, when its answer comes (one exchange at a time).
            while (!shared_->jobs.empty() && !shared_->busy) {
                Shared::Job job = std::move(shared_->jobs.front());
                shared_->jobs.pop_front();
                shared_->busy = true;
                const std::weak_ptr<Shared> shared = shared_;
                // On true the answer comes through the callback, perhaps after the store is gone,
                // hence the weak pointer. The callback takes no lock, since it could run inside
                // StartExchange while the mutex is held here.
                const bool started = shared_->backend->StartExchange(
                    job.exchange, [shared, id = job.id](ICloudBackend::Result result) {
                        if (const auto alive = shared.lock()) {
                            alive->busy = false;
                            alive->arrived.emplace_back(id, std::move(result));
                        }
                    });
                if (!started) {
                    shared_->busy = false;
                    shared_->jobs.push_front(std::move(job));
                    shared_->RunOldest(lock);
                }
            }
        }
        // A refused request has no job, and an answer already collected will not show up in Shared
        // again; waiting for either would last until the time limit.
        if (waitForAnswers_ && !inFlight_.empty() && !inFlight_.front().refusal &&
            arrived_.count(inFlight_.front().id) == 0) {
            const long id = inFlight_.front().id;
            shared_->answered.wait_until(lock, inFlight_.front().realDeadline, [&] {
                return std::any_of(shared_->arrived.begin(), shared_->arrived.end(),
                                   [&](const auto& entry) { return entry.first == id; });
            });
            if (Clock::now() >= inFlight_.front().realDeadline) {
                // A test's clock may not have moved, so the deadline is pulled to its present time
                // to make the timeout check below succeed. An answer that did arrive still wins,
                // as it is looked up first.
                inFlight_.front().deadline = now_();  // timed out on the wall clock
            }
        }
        for (auto& [id, result] : shared_->arrived) {
            arrived_.emplace(id, std::move(result));
        }
        shared_->arrived.clear();
    }
    // Strictly in call order: each request is answered before the ones behind it. Each one
    // leaves the list before its listeners run, so a listener that throws answers nothing twice.
    while (!inFlight_.empty()) {
        InFlight& front = inFlight_.front();
        ICloudBackend::Result result;
        if (front.refusal) {
            result.error = *front.refusal;
            result.failure = ICloudBackend::Failure::Other;
        } else if (const auto it = arrived_.find(front.id); it != arrived_.end()) {
            result = std::move(it->second);
            arrived_.erase(it);
        } else if (now_() >= front.deadline) {
            result.error = "no answer from " + description_ + " within " + Seconds(maxSyncTime_);
            result.failure = ICloudBackend::Failure::Timeout;
            result.maybeWritten = !front.writes.empty();
            // A job still queued must not run after its request was reported as failed. One
            // already running is no longer in the queue; its late answer is dropped at the end of
            // Update.
            const std::lock_guard lock(shared_->mutex);
            std::erase_if(shared_->jobs,
                          [&](const Shared::Job& job) { return job.id == front.id; });
        } else {
            break;
        }
        InFlight request = std::move(front);
        inFlight_.erase(inFlight_.begin());
        Finish(request, result);
    }
    // Answers of requests that timed out before them are dropped.
    std::erase_if(arrived_, [&](const auto& entry) {
        return std::none_of(inFlight_.begin(), inFlight_.end(),
                            [&](const InFlight& r) { return r.id == entry.first; });
    });
}

// A success reported by the backend must also pass the size check and the read-back of every write
// before values_ changes. The first check that fails decides the answer.
void CloudKeyValueStore::Finish(const InFlight& request, const ICloudBackend::Result& result) {
    Answer answer;
    answer.ok = result.ok;
    std::string error = result.error;
    if (!answer.ok) {
        answer.failure = result.failure == ICloudBackend::Failure::None
                             ? ICloudBackend::Failure::Other
                             : result.failure;
        answer.maybeWritten = result.maybeWritten;
    }
    for (const auto& [key, value] : result.values) {
        if (answer.ok && value.size() > ICloudBackend::MaxValueBytes) {
            answer = {false, ICloudBackend::Failure::TooLarge, false};
            error = "'" + key + "' on " + description_ + " has " + std::to_string(value.size()) +
                    " bytes, more than a cloud value";
        }
    }
    for (const auto& [key, value] : request.writes) {
        if (!answer.ok) {
            break;
        }
        // With "5" written, both a missing key and "4" read back turn the success into a failure.
        const auto it = result.values.find(key);
        if (it == result.values.end() || it->second != value) {
            answer = {false, ICloudBackend::Failure::Other, true};
            error = "'" + key + "' read back from " + description_ + " is not what was written";
        }
    }
    if (answer.ok) {
        // A key missing from the result holds nothing on the backend, so its old value goes too.
        // Only this request's keys are touched, and after a failure values_ stays as it was.
        for (const auto& key : request.keys) {
            if (const auto it = result.values.find(key); it != result.values.end()) {
                values_[key] = it->second;
            } else {
                values_.erase(key);
            }
        }
    } else {
        engine::Debug::Log("[CloudKeyValueStore] Synchronize : failed: " + error);
    }
    Notify(answer);
}

void CloudKeyValueStore::Notify(const Answer& answer) {
    // Set before the handlers run, so that they can read the details through LastAnswer.
    lastAnswer_ = answer;
    // Handlers may add or remove listeners, which could upset a loop over the map itself. With the
    // ids listed first, a listener added now is first called by the next notification.
    std::vector<int> ids;
    for (const auto& [id, handler] : listeners_) {
        ids.push_back(id);
    }
    for (const int id : ids) {
        const auto it = listeners_.find(id);
        if (it == listeners_.end()) {
            continue;
        }
        const DidSynchronizeHandler handler = it->second;  // the listener may remove itself
        if (handler) {
            handler(answer.ok);
        }
    }
}
