#pragma once

#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

// What the game adds to the script runner of the headless mode: extra fields of `dump` and the
// `type` command. The runner reads these; they sit in the engine so that any folder of the game
// can register its own when its scenes load. They belong to the current context, so each run
// registers its own.
class ScriptHooks {
public:
    // Adds fields to the object that `dump` prints.
    using DumpExtender = std::function<void(nlohmann::json& dump)>;
    // Taps the first free pool tile carrying the letter (UTF-8, one character) and returns true,
    // or returns false when no such tile is there.
    using LetterTapper = std::function<bool(const std::string& letter)>;

    static void AddDumpExtender(DumpExtender extender);
    static void ExtendDump(nlohmann::json& dump);
    static void SetLetterTapper(LetterTapper tapper);
    static const LetterTapper& GetLetterTapper();
};
