#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

// What the crash test knows of a store: the states a run's commits take it through (from the
// game's store trace, --store-trace) and what a killed run left on disk, and the verdict on the
// one against the other. A store a kill left must be the state of the last commit the run had
// traced, or of the one commit after it (done in the file, not yet traced); anything else is a
// lost commit, a torn outcome or a key that should not have changed.
namespace crash_test {

using Value = std::variant<std::int64_t, std::string>;
using State = std::map<std::string, Value>;

struct Commit {
    long number = 0;
    long line = 0;  // the script line during which it was made
    std::map<std::string, std::optional<Value>> changes;  // nullopt: deleted
};

// The whole lines of a trace; a last line cut short by the kill is left out.
std::vector<Commit> ReadTrace(const std::filesystem::path& file);
// When the game that wrote the trace opened its store (its first line), in nanoseconds of
// std::chrono::steady_clock; none when the trace holds no such line (the game never got there).
std::optional<std::int64_t> ReadTraceOpened(const std::filesystem::path& file);
State Apply(State state, const Commit& commit);

// The outcome part of a state: progress and coins, values and hashes. A step of play changes
// them at most once; its other writes (settings, lock times) may come in any order around it.
struct Outcome {
    std::optional<Value> question, questionHash, money, moneyHash;
    bool operator==(const Outcome&) const = default;
};
Outcome OutcomeOf(const State& state);
std::string Describe(const Outcome& outcome);

// Faults of a reference run: within one script line, a commit whose outcome is neither the one
// before the line nor the one after it (a torn outcome: progress moved without its coins); and
// progress that went down other than to 0 with the coins (a reset).
std::vector<std::string> CheckReference(const State& initial, const std::vector<Commit>& commits);

// Two traces of the same commits: the same lines and keys, the same values but for times.
bool SameCommits(const std::vector<Commit>& a, const std::vector<Commit>& b);

// The times the game stores are UTC ticks (100 ns since 0001-01-01); a run made at another
// moment stores other ticks. Two states are alike when they hold the same keys and values, a
// time key's value differing only within [fromTicks, toTicks] in `loose`.
bool IsTimeKey(const std::string& key);
std::int64_t UtcNowTicks();

// What a killed run left: read as the game's next start would (the game's own open, which
// rolls an interrupted write back), then SQLite's integrity check and every protected value's
// hash check through the game's registry.
struct StoreReading {
    bool existed = false;     // the file was there when the run was killed
    bool hotJournal = false;  // a journal was left: the kill landed inside a write transaction
    std::string openFailure;  // empty: the store opened
    std::string integrity;    // "ok", or what the integrity check says
    std::vector<std::string> badHashes;  // protected values failing their check
    State state;
};
StoreReading ReadStore(const std::filesystem::path& file);

enum class Fault { None, Open, Integrity, Hash, Diverged, LostCommit, TornOutcome, OtherKey };
const char* FaultName(Fault fault);

struct Verdict {
    Fault fault = Fault::None;
    std::string detail;
    long state = -1;         // the commit whose state the store holds (0: none yet)
    bool pastTrace = false;  // it is the commit after the last traced one
};

struct KilledRun {
    std::vector<Commit> trace;  // the killed run's own trace
    StoreReading store;
    std::int64_t startTicks = 0;  // when the run started, and when its store was read
    std::int64_t endTicks = 0;
};

// The reference is the uninterrupted run of the same script from the same initial state.
Verdict Judge(const State& initial, const std::vector<Commit>& reference, const KilledRun& run);

}  // namespace crash_test
