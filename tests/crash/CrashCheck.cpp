/*
 * Decides whether the database left by a killed run is a state that its commits could have
 * produced. Trace lines become commits, and applying them one after another gives a list of states
 * in which index n is the state after n commits. The store file is opened through the preference
 * store first and only then read row by row, so that the rows are those the game would find. The
 * verdict compares these rows with the list and with one further commit of the reference. The
 * reference run has a check of its own, because a verdict is only as good as the run it is
 * measured against.
 */
#include "CrashCheck.h"

#include <sqlite3.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <exception>
#include <fstream>
#include <nlohmann/json.hpp>
#include <system_error>

#include "data/PrefHashedInt.h"
#include "data/PrefHashedValContainer.h"
#include "engine/Context.h"
#include "engine/Log.h"
#include "engine/PreferenceStore.h"
#include "platform/sqlite/SqlitePreferenceStore.h"

namespace crash_test {
namespace fs = std::filesystem;

namespace {
std::optional<Value> ValueFromJson(const nlohmann::json& json) {
    if (json.is_number_integer()) {
        return Value(json.get<std::int64_t>());
    }
    if (json.is_string()) {
        return Value(json.get<std::string>());
    }
    return std::nullopt;
}

// Strings are quoted so that the number 5 and the string '5' can be told apart in a message.
std::string Text(const Value& value) {
    if (const auto* number = std::get_if<std::int64_t>(&value)) {
        return std::to_string(*number);
    }
    return "'" + std::get<std::string>(value) + "'";
}

std::string Text(const std::optional<Value>& value) {
    return value ? Text(*value) : "none";
}

std::optional<Value> Find(const State& state, const std::string& key) {
    const auto it = state.find(key);
    return it == state.end() ? std::nullopt : std::optional<Value>(it->second);
}

// The whole string must be one number: "12x" gives none because parsing stops before the end, and
// so does a number too large for 64 bits. An integer value gives none as well, since times are
// held as text.
std::optional<std::int64_t> Ticks(const Value& value) {
    const auto* text = std::get_if<std::string>(&value);
    std::int64_t ticks = 0;
    if (!text || text->empty()) {
        return std::nullopt;
    }
    const auto [end, ec] = std::from_chars(text->data(), text->data() + text->size(), ticks);
    if (ec != std::errc() || end != text->data() + text->size()) {
        return std::nullopt;
    }
    return ticks;
}

struct Window {
    std::int64_t from = 0;
    std::int64_t to = 0;
};

// `actual` stands for `expected`: the same value, or both times with `actual` in the window.
bool Alike(const std::string& key, const Value& actual, const Value& expected,
           const std::optional<Window>& window) {
    // Equality comes first, so an identical time is accepted even when it lies outside the window.
    if (actual == expected) {
        return true;
    }
    if (!IsTimeKey(key)) {
        return false;
    }
    const auto a = Ticks(actual);
    const auto e = Ticks(expected);
    // Only the actual time is held against the window; the expected one comes from another run and
    // just has to be a time. With a window of 100 to 200, 150 stands for 900 but 90 does not.
    // Without a window two readable times are enough.
    return a && e && (!window || (*a >= window->from && *a <= window->to));
}

bool Alike(const State& actual, const State& expected, const std::optional<Window>& window) {
    // With equal sizes, finding each actual key in the expected state proves that the key sets are
    // the same, so no second loop is needed.
    if (actual.size() != expected.size()) {
        return false;
    }
    for (const auto& [key, value] : actual) {
        const auto it = expected.find(key);
        if (it == expected.end() || !Alike(key, value, it->second, window)) {
            return false;
        }
    }
    return true;
}

bool AlikeCommits(const Commit& actual, const Commit& expected) {
    if (actual.line != expected.line || actual.changes.size() != expected.changes.size()) {
        return false;
    }
    for (const auto& [key, value] : actual.changes) {
        const auto it = expected.changes.find(key);
        // A deletion matches only a deletion. This test also guards the two dereferences after it,
        // which need both values present.
        if (it == expected.changes.end() || value.has_value() != it->second.has_value() ||
            (value && !Alike(key, *value, *it->second, std::nullopt))) {
            return false;
        }
    }
    return true;
}

// Values are compared exactly here, without the allowance made for times, so a time that differs
// within the window is listed too.
std::string Differences(const State& actual, const State& expected) {
    std::string text;
    auto add = [&text](const std::string& part) { text += (text.empty() ? "" : ", ") + part; };
    for (const auto& [key, value] : actual) {
        const auto other = Find(expected, key);
        if (!other) {
            add(key + " = " + Text(value) + " should not be there");
        } else if (!(*other == value)) {
            add(key + " = " + Text(value) + " instead of " + Text(*other));
        }
    }
    for (const auto& [key, value] : expected) {
        if (!actual.count(key)) {
            add(key + " is missing (" + Text(value) + ")");
        }
    }
    return text;
}

// A missing key or a text value counts as 0, so a state without any progress written compares like
// one at the start.
std::int64_t Question(const State& state) {
    const auto value = Find(state, "last_question_v");
    const auto* number = value ? std::get_if<std::int64_t>(&*value) : nullptr;
    return number ? *number : 0;
}

std::int64_t Money(const State& state) {
    const auto value = Find(state, "money_v");
    const auto* number = value ? std::get_if<std::int64_t>(&*value) : nullptr;
    return number ? *number : 0;
}

// Returns "ok" or the reason for failure, and fills the state only once the integrity check has
// passed.
std::string IntegrityCheck(const fs::path& file, State& state) {
    sqlite3* raw = nullptr;
    if (sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        // The message belongs to the connection, so it is copied before the close. SQLite may hand
        // out a connection even when opening fails, and closing a null one does nothing.
        const std::string why = raw ? sqlite3_errmsg(raw) : "cannot open";
        sqlite3_close(raw);
        return why;
    }
    std::string result;
    // Errors go into the same string as the check's answer: if the later query for the rows fails,
    // its message replaces "ok" and the caller sees a failure.
    auto each = [&](const char* sql, auto&& row) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(raw, sql, -1, &statement, nullptr) != SQLITE_OK) {
            result = sqlite3_errmsg(raw);
            return;
        }
        int rc = 0;
        while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
            row(statement);
        }
        if (rc != SQLITE_DONE) {
            result = sqlite3_errmsg(raw);
        }
        sqlite3_finalize(statement);
    };
    each("PRAGMA integrity_check", [&](sqlite3_stmt* s) {
        const auto* text = sqlite3_column_text(s, 0);
        // A damaged file can yield several rows, which are joined with semicolons; a sound one
        // yields the single row "ok".
        result += (result.empty() ? "" : "; ") +
                  std::string(text ? reinterpret_cast<const char*>(text) : "");
    });
    if (result == "ok") {
        each("SELECT key, value FROM prefs", [&](sqlite3_stmt* s) {
            const std::string key(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)));
            if (sqlite3_column_type(s, 1) == SQLITE_INTEGER) {
                state[key] = Value(static_cast<std::int64_t>(sqlite3_column_int64(s, 1)));
            } else {
                const auto* text = sqlite3_column_text(s, 1);
                // The text is fetched before its byte count, so the count is that of the UTF-8
                // form. Passing the length keeps zero bytes inside a value.
                state[key] =
                    Value(std::string(text ? reinterpret_cast<const char*>(text) : "",
                                      static_cast<std::size_t>(sqlite3_column_bytes(s, 1))));
            }
        });
    }
    sqlite3_close(raw);
    return result;
}
}  // namespace

std::vector<Commit> ReadTrace(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<Commit> commits;
    std::string line;
    while (std::getline(in, line)) {
        // Reaching the end of the file while reading a line means that its line break is missing.
        // Such a line is dropped even if it happens to be complete JSON, so a commit counts as
        // traced only once its line break is written.
        if (in.eof()) {
            break;  // no line break: cut short by the kill
        }
        const auto json = nlohmann::json::parse(line, nullptr, false);
        if (json.is_discarded()) {
            // A line that has its line break was written whole, so bad JSON there is not the mark
            // of a kill and is raised as an error.
            throw std::runtime_error("the trace '" + file.string() +
                                     "' has a line that is not JSON");
        }
        if (json.contains("opened")) {
            continue;
        }
        Commit commit;
        commit.number = json.at("commit").get<long>();
        commit.line = json.at("line").get<long>();
        for (const auto& [key, value] : json.at("set").items()) {
            commit.changes[key] = ValueFromJson(value);
        }
        // Deletions are entered after the set values, so a key named in both ends up deleted.
        for (const auto& key : json.at("deleted")) {
            commit.changes[key.get<std::string>()] = std::nullopt;
        }
        commits.push_back(std::move(commit));
    }
    return commits;
}

std::optional<std::int64_t> ReadTraceOpened(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::string line;
    if (!std::getline(in, line) || in.eof()) {
        return std::nullopt;
    }
    const auto json = nlohmann::json::parse(line, nullptr, false);
    if (json.is_discarded() || !json.contains("opened")) {
        return std::nullopt;
    }
    return json.at("opened").get<std::int64_t>();
}

// The state is taken by value, so the caller's copy stays as it was and can be kept as the earlier
// state.
State Apply(State state, const Commit& commit) {
    for (const auto& [key, value] : commit.changes) {
        if (value) {
            state[key] = *value;
        } else {
            state.erase(key);
        }
    }
    return state;
}

Outcome OutcomeOf(const State& state) {
    // The order must follow the declaration of Outcome's members, since they are filled by
    // position.
    return {Find(state, "last_question_v"), Find(state, "last_question_h"), Find(state, "money_v"),
            Find(state, "money_h")};
}

// The hashes are left out, so two outcomes that differ only in a hash read the same in a message.
std::string Describe(const Outcome& outcome) {
    return "progress " + Text(outcome.question) + " and coins " + Text(outcome.money);
}

std::vector<std::string> CheckReference(const State& initial, const std::vector<Commit>& commits) {
    // states[i] is the state before commits[i] and states[i + 1] the one after it.
    std::vector<State> states{initial};
    for (const auto& commit : commits) {
        states.push_back(Apply(states.back(), commit));
    }
    std::vector<std::string> problems;
    for (std::size_t first = 0; first < commits.size();) {
        std::size_t last = first;
        // Only neighbouring commits with the same script line form a step; the same line number
        // turning up again later starts a new one.
        while (last + 1 < commits.size() && commits[last + 1].line == commits[first].line) {
            ++last;
        }
        const Outcome before = OutcomeOf(states[first]);
        const Outcome after = OutcomeOf(states[last + 1]);
        for (std::size_t i = first; i < last; ++i) {
            const Outcome between = OutcomeOf(states[i + 1]);
            if (!(between == before) && !(between == after)) {
                problems.push_back("script line " + std::to_string(commits[i].line) + ": commit " +
                                   std::to_string(commits[i].number) + " leaves " +
                                   Describe(between) + ", neither " + Describe(before) +
                                   " before the step nor " + Describe(after) + " after it");
            }
        }
        first = last + 1;
    }
    for (std::size_t i = 1; i < states.size(); ++i) {
        const auto was = Question(states[i - 1]);
        const auto now = Question(states[i]);
        // Coins are read from the same state as the progress, so both must reach 0 in one commit
        // at the latest. Going from 5 to 0 with 0 coins passes; from 5 to 0 with 205 coins, or
        // from 5 to 3, is reported.
        if (now < was && !(now == 0 && Money(states[i]) == 0)) {
            problems.push_back("commit " + std::to_string(commits[i - 1].number) +
                               " takes progress back from " + std::to_string(was) + " to " +
                               std::to_string(now) + " with " + std::to_string(Money(states[i])) +
                               " coins: not a reset");
        }
    }
    return problems;
}

bool SameCommits(const std::vector<Commit>& a, const std::vector<Commit>& b) {
    // Passing both ends makes traces of different lengths unequal instead of reading beyond the
    // shorter one.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), AlikeCommits);
}

// A key that holds a time must be listed here, or two runs made at different moments would differ
// in it.
bool IsTimeKey(const std::string& key) {
    return key == "open_word_time" || key == "question_skip_time" ||
           key == "hint_for_video_watch_time";
}

std::int64_t UtcNowTicks() {
    constexpr std::int64_t UnixEpochTicks = 621'355'968'000'000'000;
    const auto since = std::chrono::system_clock::now().time_since_epoch();
    // One tick is 100 ns, so 1,000 ns after the epoch adds 10 ticks; the division drops any
    // remainder.
    return UnixEpochTicks +
           std::chrono::duration_cast<std::chrono::nanoseconds>(since).count() / 100;
}

StoreReading ReadStore(const fs::path& file) {
    StoreReading reading;
    std::error_code ec;
    reading.existed = fs::exists(file, ec);
    const fs::path journal = file.string() + "-journal";
    // Must be looked at before the store is opened, because the open rolls the journal back and
    // the sign would be gone. An empty journal file does not count.
    reading.hotJournal = fs::exists(journal, ec) && fs::file_size(journal, ec) > 0;

    engine::Context context;
    engine::Debug::SetSink([](const std::string&) {});  // failures are reported, not logged
    try {
        engine::Prefs::Install(platform::SqlitePreferenceStore::Open(file));
    } catch (const std::exception& e) {
        reading.openFailure = e.what();
        return reading;
    }
    // Runs after the open above, so this read-only connection sees the file with any interrupted
    // write already undone.
    reading.integrity = IntegrityCheck(file, reading.state);
    if (reading.integrity != "ok") {
        return reading;
    }
    std::vector<std::string> names = PrefHashedValContainer::SnapshotIntNames();
    for (const auto& [key, value] : reading.state) {
        // Recovers the protected name from its value key: "money_v" gives "money". The length test
        // skips a key that is nothing but the suffix.
        if (key.size() > 2 && key.ends_with("_v")) {
            names.push_back(key.substr(0, key.size() - 2));
        }
    }
    for (const auto& name : names) {
        if (!PrefHashedValContainer::GetInt(name)->IsValid()) {
            reading.badHashes.push_back(name);
        }
    }
    return reading;
}

const char* FaultName(Fault fault) {
    switch (fault) {
        case Fault::None:
            return "none";
        case Fault::Open:
            return "store does not open";
        case Fault::Integrity:
            return "integrity check";
        case Fault::Hash:
            return "hash check";
        case Fault::Diverged:
            return "run left the reference";
        case Fault::LostCommit:
            return "progress went back (a committed write lost)";
        case Fault::TornOutcome:
            return "coins do not match the last committed outcome";
        case Fault::OtherKey:
            return "another key changed";
    }
    // Reached only by a value that is not one of the enumerators.
    return "?";
}

// The checks go from the file to its meaning, and each relies on those before it: rows are
// compared only when the store opened, is intact and has valid hashes, and only when the run
// followed the reference.
Verdict Judge(const State& initial, const std::vector<Commit>& reference, const KilledRun& run) {
    const StoreReading& store = run.store;
    if (!store.openFailure.empty()) {
        return {Fault::Open, store.openFailure};
    }
    if (store.integrity != "ok") {
        return {Fault::Integrity, store.integrity};
    }
    if (!store.badHashes.empty()) {
        std::string names;
        for (const auto& name : store.badHashes) {
            names += (names.empty() ? "" : ", ") + name;
        }
        return {Fault::Hash, "failing their check: " + names};
    }
    const std::size_t traced = run.trace.size();
    // Also keeps the index into the reference within range in the loop below.
    if (traced > reference.size()) {
        return {Fault::Diverged, std::to_string(traced) + " commits traced, the reference has " +
                                     std::to_string(reference.size())};
    }
    std::vector<State> states{initial};
    for (std::size_t i = 0; i < traced; ++i) {
        if (!AlikeCommits(run.trace[i], reference[i])) {
            return {Fault::Diverged,
                    "commit " + std::to_string(i + 1) + " differs from the reference's"};
        }
        // Built from the run's own trace, so traced times are this run's; the state past the trace
        // below has to borrow the reference's times.
        states.push_back(Apply(states.back(), run.trace[i]));
    }
    const Window window{run.startTicks, run.endTicks};
    const State& atTrace = states.back();
    // Tried before the next commit, so if that commit would change nothing, the store is put down
    // to the last traced one.
    if (Alike(store.state, atTrace, window)) {
        return {Fault::None, {}, static_cast<long>(traced), false};
    }
    std::optional<State> next;
    // A run that traced the whole reference has no next commit, and only its last state is
    // acceptable.
    if (traced < reference.size()) {
        next = Apply(atTrace, reference[traced]);
        if (Alike(store.state, *next, window)) {
            return {Fault::None, {}, static_cast<long>(traced + 1), true};
        }
    }
    // The last state was compared above, so the loop stops short of it: with 4 traced commits it
    // tries states 0 to 3. The earliest match is the one named.
    for (std::size_t j = 0; j + 1 < states.size(); ++j) {
        if (Alike(store.state, states[j], window)) {
            return {Fault::LostCommit, "the store holds the state of commit " + std::to_string(j) +
                                           ", but commits up to " + std::to_string(traced) +
                                           " had returned"};
        }
    }
    const Outcome outcome = OutcomeOf(store.state);
    const bool outcomeAtTrace = outcome == OutcomeOf(atTrace);
    // The outcome fits an allowed state, so the mismatch lies in some other key. A store two
    // commits ahead can land here too: with 1 traced, commit 3 keeps the outcome of commit 2 if it
    // only writes a setting.
    if (outcomeAtTrace || (next && outcome == OutcomeOf(*next))) {
        // When the outcome is not that of the trace, the condition above has shown that the next
        // state exists, so it can be dereferenced.
        return {Fault::OtherKey, Differences(store.state, outcomeAtTrace ? atTrace : *next)};
    }
    std::string expected = Describe(OutcomeOf(atTrace));
    if (next) {
        expected += " (or " + Describe(OutcomeOf(*next)) + ")";
    }
    return {Fault::TornOutcome,
            "the store holds " + Describe(outcome) + "; the last committed outcome is " + expected};
}

}  // namespace crash_test
