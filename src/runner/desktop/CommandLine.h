#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// The options of the game binary.
struct CommandLine {
    bool headless = false;
    bool adsFail = false;  // every ad load fails (tests of the retries)
    bool help = false;
    std::string dataDir;   // empty: the user's data folder
    std::string language;  // empty: the system's
    std::optional<std::uint64_t> seed;
    std::optional<long> quitAfterFrames;  // the window loop ends after this many frames
    std::string script;                   // empty: no script
    std::string resources;                // empty: beside the binary, else the source tree's
    std::string cloudDir;                 // empty: the folder "cloud" beside the preference store
    std::string cloudUrl;                 // a Redis server instead of a folder; empty: none
    std::string cloudUrlFile;             // the server's address read from this file
    std::string player;                   // empty: the account's login name
    std::string storeTrace;               // every committed store change to this file
    // The frame's size in pixels headless, the window's at the start otherwise; none: 540x960
    // (a window shrunk to fit the screen).
    std::optional<std::pair<int, int>> size;
};

struct CommandLineResult {
    CommandLine options;
    std::string error;  // empty when the arguments are good
};

// Parses the arguments after the program name.
CommandLineResult ParseCommandLine(const std::vector<std::string>& args);
std::string UsageText();
