#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// A long seeded play of the real scenes over the engine harness: the whole catalogue played
// round after round with random taps, hints, wrong answers, retries, skips, videos, language
// switches and back keys, each round ended by the settings' reset. After every step it checks
// the game's invariants; every break of one is a finding.
namespace soak {

struct Options {
    long rounds = 1;
    std::uint64_t seed = 1;
    float step = 1.0f / 60.0f;  // seconds of game time a frame
    bool fileStore = true;      // the game's SQLite store in a temporary folder, else memory
    long maxStepsPerQuestion = 4000;
    long maxFindings = 20;  // the run stops once this many are found
};

struct Report {
    long rounds = 0;
    long questions = 0;  // questions completed (right, near or skipped)
    long steps = 0;
    long frames = 0;
    std::map<std::string, long> actions;   // how often each action was taken
    std::map<std::string, long> outcomes;  // right, near, wrong, skipped
    std::vector<std::string> findings;
    long leakedObjects = 0;  // live after the engine went
};

Report Run(const Options& options);

}  // namespace soak
