#pragma once

#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

// What the game adds to the script runner of the headless mode: extra fields of `dump` and the
// `type` command. The runner reads these; they sit in the engine so that any folder of the game
// can register its own when its scenes load.
class ScriptHooks {
public:
    // Adds fields to the object that `dump` prints.
    using DumpExtender = std::function<void(nlohmann::json& dump)>;
    // Taps the first free pool tile carrying the letter (UTF-8, one character) and returns true,
    // or returns false when no such tile is there.
    using LetterTapper = std::function<bool(const std::string& letter)>;

    static void AddDumpExtender(DumpExtender extender) {
        Extenders().push_back(std::move(extender));
    }
    static void ExtendDump(nlohmann::json& dump) {
        for (const auto& extender : Extenders()) {
            extender(dump);
        }
    }
    static void SetLetterTapper(LetterTapper tapper) { Tapper() = std::move(tapper); }
    static const LetterTapper& GetLetterTapper() { return Tapper(); }

private:
    static std::vector<DumpExtender>& Extenders() {
        static std::vector<DumpExtender> extenders;
        return extenders;
    }
    static LetterTapper& Tapper() {
        static LetterTapper tapper;
        return tapper;
    }
};
