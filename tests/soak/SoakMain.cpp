// picquiz-soak: the whole catalogue played round after round over the real scenes, with random
// taps, hints, wrong answers, retries, skips, videos, language switches and back keys, checking
// the game's invariants after every step (tests/soak/Soak.h).
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <string>

#include "Soak.h"

namespace {
const char* Usage =
    "usage: picquiz-soak [--rounds N] [--seed S] [--step SECONDS] [--memory-store]\n"
    "Plays the whole catalogue N times (default 1) from the seed S (default 1), a frame every\n"
    "SECONDS of game time (default 1/60), over the game's SQLite store in a temporary folder\n"
    "(or, with --memory-store, in memory). Exit status 1 when any check failed.\n";
}  // namespace

int main(int argc, char** argv) {
    soak::Options options;
    try {
        for (int i = 1; i < argc; ++i) {
            const std::string arg = argv[i];
            if (arg == "--memory-store") {
                options.fileStore = false;
                continue;
            }
            if (i + 1 >= argc) {
                std::cerr << Usage;
                return 2;
            }
            const std::string value = argv[++i];
            if (arg == "--rounds") {
                options.rounds = std::stol(value);
            } else if (arg == "--seed") {
                options.seed = std::stoull(value);
            } else if (arg == "--step") {
                options.step = std::stof(value);
            } else {
                std::cerr << Usage;
                return 2;
            }
        }
    } catch (const std::exception&) {
        std::cerr << Usage;
        return 2;
    }

    const auto started = std::chrono::steady_clock::now();
    const soak::Report report = soak::Run(options);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();

    std::cout << "soak: seed " << options.seed << ", " << report.rounds << " of " << options.rounds
              << " rounds, " << report.questions << " questions completed, " << report.steps
              << " steps, " << report.frames << " frames, " << seconds << " s\n";
    std::cout << "soak: outcomes:";
    for (const auto& [kind, count] : report.outcomes) {
        std::cout << ' ' << kind << ' ' << count;
    }
    std::cout << "\nsoak: actions:";
    for (const auto& [action, count] : report.actions) {
        std::cout << ' ' << action << ' ' << count << ';';
    }
    std::cout << "\nsoak: objects live after the engine: " << report.leakedObjects << '\n';
    for (const auto& finding : report.findings) {
        std::cout << "soak: FINDING: " << finding << '\n';
    }
    std::cout << "soak: " << report.findings.size() << " findings\n";
    return report.findings.empty() && report.rounds == options.rounds ? 0 : 1;
}
