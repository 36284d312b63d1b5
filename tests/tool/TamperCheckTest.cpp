// A player edits one row of a real store with the sqlite3 command line, then runs picquiz-tool
// or the game on it. Every edit of a protected value or its hash is noticed on the next read:
// the value reads as its default and the log names it. Only what cannot gain anything passes:
// a deleted value, or one set to its default, reads as the default anyway, and the schema
// refuses a NULL outright.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <nlohmann/json.hpp>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "data/PrefHashedValContainer.h"
#include "data/PrefsHelper.h"
#include "engine/PreferenceStore.h"
#include "platform/sqlite/DataDir.h"
#include "platform/sqlite/SqlitePreferenceStore.h"
#include "support/FreshState.h"
#include "support/RunProgram.h"
#include "support/ScopedTempDir.h"

namespace {
namespace fs = std::filesystem;
using nlohmann::json;
using testing_support::RunProgram;

struct Protected {
    const char* name;
    std::int32_t value;  // what the store holds; none is the default, so each needs its hash
};

// Test names and messages show the name.
void PrintTo(const Protected& value, std::ostream* out) {
    *out << value.name;
}

// Every protected value of the game.
const Protected ProtectedValues[] = {
    {"money", 150},
    {"last_question", 12},
    {"hints_RandomLetter", 3},
    {"active_hints_RandomLetter", 1},
    {"hints_FirstAndLast", 4},
    {"active_hints_FirstAndLast", 1},
    {"hints_RemoveRedundant", 5},
    {"active_hints_RemoveRedundant", 1},
};

enum class Outcome {
    Rejected,   // fails its check: reads as the default, and the log names it
    Malformed,  // not a 32-bit integer at all: the same, and the log says so first
    Default,    // reads as the default without a check, as on a fresh install: nothing to name
    Refused,    // sqlite3 itself refuses the edit, so the store keeps what it held
};

struct Edit {
    const char* what;
    const char* sql;  // {v} is the value's key, {h} its hash's key
    Outcome outcome;
};

const std::vector<Edit> Edits = {
    {"a digit of the value changed", "UPDATE prefs SET value = value + 1 WHERE key = '{v}'",
     Outcome::Rejected},
    {"a digit of the hash changed",
     "UPDATE prefs SET value = (CASE substr(value, 1, 1) WHEN 'a' THEN 'b' ELSE 'a' END) || "
     "substr(value, 2) WHERE key = '{h}'",
     Outcome::Rejected},
    {"the value as a text", "UPDATE prefs SET value = CAST(value AS TEXT) WHERE key = '{v}'",
     Outcome::Malformed},
    // The same low 32 bits: a store that cut the value to 32 bits would take it as valid.
    {"the value beyond 32 bits", "UPDATE prefs SET value = value + 4294967296 WHERE key = '{v}'",
     Outcome::Malformed},
    {"the value as a real number", "UPDATE prefs SET value = value + 0.0 WHERE key = '{v}'",
     Outcome::Malformed},
    {"an integer in place of the hash", "UPDATE prefs SET value = 12345 WHERE key = '{h}'",
     Outcome::Rejected},
    {"the hash deleted", "DELETE FROM prefs WHERE key = '{h}'", Outcome::Rejected},
    // What a store reads that never held the value, and the default, which needs no hash: the
    // player only loses by them, and they read as a rejection would.
    {"the value deleted", "DELETE FROM prefs WHERE key = '{v}'", Outcome::Default},
    {"the value set to its default", "UPDATE prefs SET value = 0 WHERE key = '{v}'",
     Outcome::Default},
    {"the value set to NULL", "UPDATE prefs SET value = NULL WHERE key = '{v}'", Outcome::Refused},
    {"the hash set to NULL", "UPDATE prefs SET value = NULL WHERE key = '{h}'", Outcome::Refused},
};

std::string Replace(std::string text, const std::string& from, const std::string& to) {
    for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at)) {
        text.replace(at, from.size(), to);
        at += to.size();
    }
    return text;
}

std::string Bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

std::string CheckLine(const std::string& name, const fs::path& store) {
    return "[PrefHashedValContainer] Check : '" + name + "' from preference store '" +
           store.string() +
           "': Hash value corrupted. It reads as its default until it is next written";
}

std::string MalformedLine(const std::string& name, const fs::path& store) {
    return "[PrefHashedValContainer] LoadInt : '" + name + "_v' in preference store '" +
           store.string() + "' holds no 32-bit integer: treated as tampered";
}

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

int CountOf(const std::string& text, const std::string& part) {
    int count = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++count;
    }
    return count;
}

// The snapshot's values by name.
std::map<std::string, json> SnapshotValues(const std::string& out) {
    std::map<std::string, json> values;
    const json snapshot = json::parse(out);
    for (const auto& element : snapshot.at("hashedInts")) {
        values[element.at("prefName").get<std::string>()] = element.at("value");
    }
    return values;
}

// The progress fields of each dump line: the saved question and coins.
std::vector<json> Progress(const std::string& out) {
    std::vector<json> progress;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        progress.push_back(json::parse(line).at("progress"));
    }
    return progress;
}

class TamperCheckTest : public ::testing::TestWithParam<Protected> {
protected:
    // A store as the game writes it: every protected value through the registry, beside the
    // plain settings.
    TamperCheckTest() {
        const testing_support::Run run(platform::SqlitePreferenceStore::Open(original_));
        for (const auto& value : ProtectedValues) {
            PrefHashedValContainer::GetInt(value.name)->SetValue(value.value);
        }
        PrefsHelper::SetString("locale", "en");
        PrefsHelper::SetBool("music_enabled", false);
        PrefsHelper::SetTime("open_word_time", 639'031'104'000'000'000);
    }

    // A copy of the store in a data folder of its own, edited by the sqlite3 program.
    testing_support::ProgramRun EditCopy(const fs::path& dataDir, const std::string& sql) const {
        fs::create_directories(dataDir);
        fs::copy_file(original_, dataDir / platform::PrefsFileName);
        return RunProgram({"sqlite3", "-bail", (dataDir / platform::PrefsFileName).string(), sql});
    }

    static testing_support::ProgramRun Export(const fs::path& dataDir) {
        return RunProgram(
            {PICQUIZ_TOOL_PROGRAM, "snapshot", "export", "--data-dir", dataDir.string()});
    }

    // The game from its start: the settings dialog's cloud save, twice. The save exports every
    // protected value through its check; once one has failed, it reads as its default and the
    // second save goes through with it.
    testing_support::ProgramRun Play(const fs::path& dataDir) const {
        const fs::path script =
            dir_.Write("play.script",
                       "frames 2\ntap settingsButton\ntap saveButton\nframes 3\n"
                       "tap saveButton\nframes 3\ndump\n");
        return RunProgram({PICQUIZ_GAME_PROGRAM, "--headless", "--lang", "en", "--player", "tester",
                           "--data-dir", dataDir.string(), "--script", script.string()});
    }

    testing_support::ScopedTempDir dir_{"pq-tamper"};
    const fs::path original_ = dir_ / "original" / platform::PrefsFileName;
};

TEST_P(TamperCheckTest, EveryEditOfTheValueOrItsHashIsNoticedOnTheNextRead) {
    const std::string name = GetParam().name;
    for (const auto& edit : Edits) {
        SCOPED_TRACE(edit.what);
        const fs::path dataDir = dir_ / (name + " " + edit.what);
        const fs::path store = dataDir / platform::PrefsFileName;
        const std::string sql = Replace(Replace(edit.sql, "{v}", name + "_v"), "{h}", name + "_h");
        const auto edited = EditCopy(dataDir, sql);
        if (edit.outcome == Outcome::Refused) {
            EXPECT_NE(edited.status, 0);
            EXPECT_TRUE(Contains(edited.err, "NOT NULL constraint failed")) << edited.err;
            EXPECT_EQ(Bytes(store), Bytes(original_));
        } else {
            ASSERT_EQ(edited.status, 0) << edited.err;
            ASSERT_NE(Bytes(store), Bytes(original_)) << "the edit changed nothing";
        }
        const std::string afterEdit = Bytes(store);
        const bool noticed =
            edit.outcome == Outcome::Rejected || edit.outcome == Outcome::Malformed;
        // What each value reads as from now on.
        std::map<std::string, json> expected;
        for (const auto& value : ProtectedValues) {
            const bool reset = value.name == name && edit.outcome != Outcome::Refused;
            expected[value.name] = reset ? 0 : value.value;
        }

        // The export reads every value through its check and stops at the edited one.
        const auto exported = Export(dataDir);
        EXPECT_EQ(CountOf(exported.err, "] Check : '"), noticed ? 1 : 0) << exported.err;
        EXPECT_EQ(CountOf(exported.err, "] LoadInt : '"),
                  edit.outcome == Outcome::Malformed ? 1 : 0)
            << exported.err;
        if (noticed) {
            EXPECT_EQ(exported.status, 1);
            EXPECT_EQ(exported.out, "") << "no snapshot of a store that fails its checks";
            EXPECT_TRUE(Contains(exported.err, CheckLine(name, store))) << exported.err;
            if (edit.outcome == Outcome::Malformed) {
                EXPECT_TRUE(Contains(exported.err, MalformedLine(name, store))) << exported.err;
            }
        } else {
            ASSERT_EQ(exported.status, 0) << exported.err;
            EXPECT_EQ(SnapshotValues(exported.out), expected);
        }
        // Reading repairs nothing: the store holds the edit until the value is next written.
        EXPECT_EQ(Bytes(store), afterEdit);

        // The game names the value once, and from then on plays with its default.
        const auto played = Play(dataDir);
        ASSERT_EQ(played.status, 0) << played.err;
        EXPECT_EQ(CountOf(played.err, "] Check : '"), noticed ? 1 : 0) << played.err;
        if (noticed) {
            EXPECT_TRUE(Contains(played.err, CheckLine(name, store))) << played.err;
        }
        EXPECT_EQ(SnapshotValues(Bytes(dataDir / "cloud" / "data.tester")), expected) << played.err;
        const auto progress = Progress(played.out);
        ASSERT_EQ(progress.size(), 1u) << played.out;
        EXPECT_EQ(progress[0].at("question"), expected.at("last_question"));
        EXPECT_EQ(progress[0].at("money"), expected.at("money"));
    }
}

INSTANTIATE_TEST_SUITE_P(EveryProtectedValue, TamperCheckTest, ::testing::ValuesIn(ProtectedValues),
                         [](const ::testing::TestParamInfo<Protected>& param) {
                             return std::string(param.param.name);
                         });
}  // namespace
