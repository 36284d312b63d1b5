// picquiz-crash-test: plays a script on the headless game, kills the game with SIGKILL at a
// random moment, and checks what the kill left in its store, again and again (scripts/crash-test).
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <mutex>
#include <optional>
#include <random>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "CrashCheck.h"
#include "platform/sqlite/DataDirLock.h"

extern char** environ;

namespace {
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

struct Options {
    fs::path game;
    fs::path script;
    fs::path work = "crash-test";
    long runs = 20;
    std::uint64_t seed = 1;
    unsigned jobs = std::max(1u, std::thread::hardware_concurrency() / 2);
    // Two games at once on each run's folder, one of them killed: the other must be refused,
    // never play beside it.
    bool race = false;
};

const char* Usage =
    "usage: picquiz-crash-test --game PICQUIZ --script FILE [--runs N] [--seed S] [--jobs J]\n"
    "                          [--work DIR] [--race]\n"
    "Plays FILE from a fresh store once to the end (the reference), then N times killed with\n"
    "SIGKILL at a random moment, and checks each store the kill left. With --race each run\n"
    "starts two games at once on one data folder and kills one of them: one game may play,\n"
    "the other must be refused, and the store must hold a state of the one that played. Failed\n"
    "runs stay in DIR/failed-K; the exit status is 1 when any check failed.\n";

bool Parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--race") {
            o.race = true;
            continue;
        }
        if (i + 1 >= argc) {
            return false;
        }
        const std::string value = argv[++i];
        if (arg == "--game") {
            o.game = value;
        } else if (arg == "--script") {
            o.script = value;
        } else if (arg == "--work") {
            o.work = value;
        } else if (arg == "--runs") {
            o.runs = std::stol(value);
        } else if (arg == "--seed") {
            o.seed = std::stoull(value);
        } else if (arg == "--jobs") {
            o.jobs = static_cast<unsigned>(std::max(1L, std::stol(value)));
        } else {
            return false;
        }
    }
    return !o.game.empty() && !o.script.empty() && o.runs >= 0;
}

// Starts the game on the script over the folder `dir`; its trace and output go to files there,
// named with `name` after them (the two games of a race share the folder).
pid_t Start(const Options& o, const fs::path& dir, const std::string& name = {}) {
    fs::create_directories(dir);
    const std::vector<std::string> args = {o.game.string(), "--headless",
                                           "--lang",        "en",
                                           "--seed",        "7",
                                           "--player",      "crash",
                                           "--data-dir",    (dir / "data").string(),
                                           "--cloud-dir",   (dir / "cloud").string(),
                                           "--store-trace", (dir / ("trace" + name)).string(),
                                           "--script",      o.script.string()};
    std::vector<char*> argv;
    for (const auto& arg : args) {
        argv.push_back(const_cast<char*>(arg.c_str()));
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&files, 1, (dir / ("out" + name)).c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&files, 2, (dir / ("err" + name)).c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    if (rc != 0) {
        throw std::runtime_error("cannot start " + o.game.string() + ": " + std::strerror(rc));
    }
    return pid;
}

struct Tally {
    long killed = 0;    // SIGKILL reached a running game
    long finished = 0;  // the game had ended before the kill
    long checked = 0;
    long noStore = 0;     // killed before the store file was made
    long hotJournal = 0;  // killed inside a write transaction
    long pastTrace = 0;   // the store was one commit past the trace
    std::map<std::string, long> faults;
    std::set<long> states;  // the commits whose states were found
    long failedKept = 0;
    // --race
    long refused = 0;          // runs where one game was refused the folder
    long killedPlayer = 0;     // the game killed was the one that played
    long bothKilledEarly = 0;  // neither game played (the kill came before any commit)
    long sequential = 0;       // one game opened the store only after the other had ended
};

// Waits for the game `pid` to end; returns when, in steady_clock nanoseconds.
std::int64_t WaitForEnd(pid_t pid, int& status) {
    waitpid(pid, &status, 0);
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch())
        .count();
}

// What one game of a race did.
struct Racer {
    int status = 0;
    std::vector<crash_test::Commit> trace;
    bool refused = false;                // exit 1, saying that another game holds the folder
    std::optional<std::int64_t> opened;  // when it opened the store (its trace's first line)
    std::int64_t ended = 0;              // when it ended, on the same clock
    bool killed() const { return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL; }
    bool finished() const { return WIFEXITED(status) && WEXITSTATUS(status) == 0; }
};

Racer ReadRacer(const fs::path& dir, const std::string& name, int status, std::int64_t ended) {
    Racer racer;
    racer.status = status;
    racer.ended = ended;
    racer.trace = crash_test::ReadTrace(dir / ("trace" + name));
    racer.opened = crash_test::ReadTraceOpened(dir / ("trace" + name));
    std::ifstream err(dir / ("err" + name));
    const std::string text((std::istreambuf_iterator<char>(err)), {});
    racer.refused = WIFEXITED(status) && WEXITSTATUS(status) == 1 &&
                    text.find("is in use by another game") != std::string::npos;
    return racer;
}

// Whether one game opened the folder's store only after the other had ended: then they did not
// race at all (a start held up under load can come after a whole play of the other), and each
// played alone, as the plain crash test already checks.
bool OneAfterTheOther(const Racer& a, const Racer& b) {
    return (b.opened && *b.opened > a.ended) || (a.opened && *a.opened > b.ended);
}

// The verdict on a race: one game at most played (its trace, or its end), the other was refused
// or killed before it took the folder, and the store holds a state of the one that played.
crash_test::Verdict JudgeRace(const crash_test::State& initial,
                              const std::vector<crash_test::Commit>& reference, const Racer& a,
                              const Racer& b, crash_test::KilledRun killed, bool& sequential) {
    using crash_test::Fault;
    // Both opened the store, one after the other had ended. When the first committed nothing,
    // the second played on a store as fresh as the reference's, and is judged below as the one
    // that played; else it played on what the first left, which no reference describes.
    sequential = !a.refused && !b.refused && a.opened && b.opened && OneAfterTheOther(a, b);
    if (sequential && !(*a.opened < *b.opened ? a : b).trace.empty()) {
        return {};
    }
    sequential = false;
    for (const Racer* racer : {&a, &b}) {
        if (!racer->killed() && !racer->finished() && !racer->refused) {
            return {Fault::Open,
                    "a game failed on its own (status " + std::to_string(racer->status) + ")"};
        }
    }
    const bool aPlayed = !a.refused && (a.finished() || !a.trace.empty());
    const bool bPlayed = !b.refused && (b.finished() || !b.trace.empty());
    if (aPlayed && bPlayed) {
        return {Fault::Diverged, "both games played on the folder"};
    }
    killed.trace = aPlayed ? a.trace : b.trace;
    auto verdict = crash_test::Judge(initial, reference, killed);
    const Racer& player = aPlayed ? a : b;
    if (verdict.fault == Fault::None && player.finished() &&
        verdict.state != static_cast<long>(reference.size())) {
        return {Fault::LostCommit,
                "the game that played to its end left commit " + std::to_string(verdict.state)};
    }
    return verdict;
}
}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (!Parse(argc, argv, o)) {
        std::cerr << Usage;
        return 2;
    }
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    unsetenv("SDL_AUDIODRIVER");
    std::error_code ec;
    fs::remove_all(o.work, ec);
    fs::create_directories(o.work);

    // The reference: the same script from the same fresh store, uninterrupted, once per job at
    // the same time, so the kills' moments spread over a run as long as one under that load (the
    // median of them, and a tenth more).
    // Every reference must go through the same commits: the play is seeded and its clock fixed.
    const fs::path referenceDir = o.work / "reference-0";
    double referenceMs = 0.0;
    {
        // Twice: the first batch also warms the disk cache and the program's pages.
        std::vector<int> statuses(o.jobs);
        std::vector<double> times(o.jobs);
        for (int batch = 0; batch < 2; ++batch) {
            std::vector<std::thread> runs;
            for (unsigned i = 0; i < o.jobs; ++i) {
                runs.emplace_back([&, i] {
                    const fs::path dir = o.work / ("reference-" + std::to_string(i));
                    std::error_code ignored;
                    fs::remove_all(dir, ignored);
                    const auto started = Clock::now();
                    waitpid(Start(o, dir), &statuses[i], 0);
                    times[i] =
                        std::chrono::duration<double, std::milli>(Clock::now() - started).count();
                });
            }
            for (auto& run : runs) {
                run.join();
            }
        }
        for (unsigned i = 0; i < o.jobs; ++i) {
            const fs::path dir = o.work / ("reference-" + std::to_string(i));
            if (!WIFEXITED(statuses[i]) || WEXITSTATUS(statuses[i]) != 0) {
                std::cerr << "crash-test: the reference run failed; see " << (dir / "err") << '\n';
                return 1;
            }
            crash_test::KilledRun whole{crash_test::ReadTrace(dir / "trace"), {}, 0, 0};
            if (i > 0 && !crash_test::SameCommits(whole.trace,
                                                  crash_test::ReadTrace(referenceDir / "trace"))) {
                std::cerr << "crash-test: two uninterrupted runs of the script made different "
                             "commits: "
                          << referenceDir / "trace"
                          << " and " << dir / "trace" << '\n';
                return 1;
            }
        }
        std::sort(times.begin(), times.end());
        referenceMs = times[times.size() / 2];
    }
    const auto reference = crash_test::ReadTrace(referenceDir / "trace");
    const crash_test::State initial;
    const auto problems = crash_test::CheckReference(initial, reference);
    for (const auto& problem : problems) {
        std::cout << "crash-test: reference: " << problem << '\n';
    }
    const auto last = crash_test::ReadStore(referenceDir / "data" / "prefs.sqlite3");
    crash_test::KilledRun whole{reference, last, 0, crash_test::UtcNowTicks()};
    const auto end = crash_test::Judge(initial, reference, whole);
    if (end.fault != crash_test::Fault::None || end.state != static_cast<long>(reference.size())) {
        std::cout << "crash-test: the reference's own store: " << crash_test::FaultName(end.fault)
                  << ": " << end.detail << '\n';
        return 1;
    }
    std::cout << "crash-test: reference: " << reference.size() << " commits; " << o.jobs
              << " runs at once took " << referenceMs << " ms (median)\n";

    // Workers start and kill the games; the checks run here, on the main thread, as the game's
    // registry requires.
    struct Killed {
        long run;
        double delayMs;
        int status;
        std::int64_t startTicks;
        int otherStatus = 0;  // --race: the other game's
        bool killedSecond = false;
        std::int64_t ended = 0;  // --race: when each game ended (steady_clock nanoseconds)
        std::int64_t otherEnded = 0;
    };
    std::mutex queueMutex;
    std::condition_variable queued;
    std::deque<Killed> queue;
    std::atomic<long> nextRun{0};
    auto worker = [&] {
        for (long run = nextRun++; run < o.runs; run = nextRun++) {
            // Each run's moment comes from the seed and its number alone.
            std::mt19937_64 random(o.seed * 1'000'003 + static_cast<std::uint64_t>(run));
            const double delayMs =
                std::uniform_real_distribution<double>(0.0, referenceMs * 1.1)(random);
            const std::int64_t startTicks = crash_test::UtcNowTicks();
            const fs::path dir = o.work / ("run-" + std::to_string(run));
            if (o.race) {
                // Both at once; the one killed is drawn as well.
                const bool second = std::bernoulli_distribution(0.5)(random);
                const pid_t a = Start(o, dir, "-a");
                const pid_t b = Start(o, dir, "-b");
                // Each game's end is taken as it comes, to tell a race from two plays in turn.
                int aStatus = 0;
                int bStatus = 0;
                std::int64_t aEnded = 0;
                std::int64_t bEnded = 0;
                std::thread aWaiter([&] { aEnded = WaitForEnd(a, aStatus); });
                std::thread bWaiter([&] { bEnded = WaitForEnd(b, bStatus); });
                std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(delayMs));
                kill(second ? b : a, SIGKILL);
                aWaiter.join();
                bWaiter.join();
                std::lock_guard lock(queueMutex);
                queue.push_back(
                    {run, delayMs, aStatus, startTicks, bStatus, second, aEnded, bEnded});
                queued.notify_one();
                continue;
            }
            const pid_t pid = Start(o, dir);
            std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(delayMs));
            kill(pid, SIGKILL);
            int runStatus = 0;
            waitpid(pid, &runStatus, 0);
            std::lock_guard lock(queueMutex);
            queue.push_back({run, delayMs, runStatus, startTicks});
            queued.notify_one();
        }
    };
    std::vector<std::thread> workers;
    for (unsigned i = 0; i < o.jobs; ++i) {
        workers.emplace_back(worker);
    }

    Tally tally;
    for (long done = 0; done < o.runs; ++done) {
        Killed next;
        {
            std::unique_lock lock(queueMutex);
            queued.wait(lock, [&] { return !queue.empty(); });
            next = queue.front();
            queue.pop_front();
        }
        const fs::path dir = o.work / ("run-" + std::to_string(next.run));
        crash_test::KilledRun killed;
        killed.startTicks = next.startTicks;
        crash_test::Verdict verdict;
        if (o.race) {
            // Both games have ended: the kernel must have let go of the folder.
            const bool held = platform::DataDirLock::IsHeld(dir / "data");
            killed.store = crash_test::ReadStore(dir / "data" / "prefs.sqlite3");
            killed.endTicks = crash_test::UtcNowTicks();
            const Racer a = ReadRacer(dir, "-a", next.status, next.ended);
            const Racer b = ReadRacer(dir, "-b", next.otherStatus, next.otherEnded);
            bool sequential = false;
            verdict = JudgeRace(initial, reference, a, b, killed, sequential);
            tally.sequential += sequential ? 1 : 0;
            if (verdict.fault == crash_test::Fault::None && held) {
                verdict = {crash_test::Fault::Open, "the folder stayed locked after both ended"};
            }
            const Racer& target = next.killedSecond ? b : a;
            ++(target.killed() ? tally.killed : tally.finished);
            tally.refused += a.refused || b.refused ? 1 : 0;
            tally.killedPlayer += target.killed() && !target.refused && !target.trace.empty();
            tally.bothKilledEarly += a.trace.empty() && b.trace.empty() ? 1 : 0;
        } else {
            killed.trace = crash_test::ReadTrace(dir / "trace");
            killed.store = crash_test::ReadStore(dir / "data" / "prefs.sqlite3");
            killed.endTicks = crash_test::UtcNowTicks();
            verdict = crash_test::Judge(initial, reference, killed);
            const bool signalled = WIFSIGNALED(next.status) && WTERMSIG(next.status) == SIGKILL;
            ++(signalled ? tally.killed : tally.finished);
            if (!signalled && !(WIFEXITED(next.status) && WEXITSTATUS(next.status) == 0)) {
                tally.faults["game failed on its own"]++;
            }
        }
        ++tally.checked;
        tally.noStore += killed.store.existed ? 0 : 1;
        tally.hotJournal += killed.store.hotJournal ? 1 : 0;
        if (verdict.fault == crash_test::Fault::None) {
            tally.pastTrace += verdict.pastTrace ? 1 : 0;
            tally.states.insert(verdict.state);
            fs::remove_all(dir, ec);
        } else {
            tally.faults[crash_test::FaultName(verdict.fault)]++;
            std::cout << "crash-test: run " << next.run << " (killed after " << next.delayMs
                      << " ms): " << crash_test::FaultName(verdict.fault) << ": " << verdict.detail
                      << '\n';
            fs::rename(dir, o.work / ("failed-" + std::to_string(next.run)), ec);
        }
    }
    for (auto& thread : workers) {
        thread.join();
    }

    long failures = static_cast<long>(problems.size());
    for (const auto& [kind, count] : tally.faults) {
        failures += count;
    }
    std::cout << "crash-test: " << o.runs << " runs: " << tally.killed << " killed, "
              << tally.finished << " ended before the kill; " << tally.checked
              << " stores checked: " << tally.noStore << " killed before the store existed, "
              << tally.hotJournal << " inside a write transaction (journal left), "
              << tally.pastTrace << " one commit past the trace; " << tally.states.size() << " of "
              << reference.size() + 1 << " states seen\n";
    if (o.race) {
        std::cout << "crash-test: race: two games on each folder; " << tally.refused
                  << " runs with one refused the folder, " << tally.killedPlayer
                  << " killed the one that played, " << tally.bothKilledEarly
                  << " with no commit by either, " << tally.sequential
                  << " where one started only after the other had ended\n";
    }
    std::cout << "crash-test: failures: " << failures;
    for (const auto& [kind, count] : tally.faults) {
        std::cout << "; " << kind << ": " << count;
    }
    if (!problems.empty()) {
        std::cout << "; reference: " << problems.size();
    }
    std::cout << '\n';
    return failures == 0 ? 0 : 1;
}
