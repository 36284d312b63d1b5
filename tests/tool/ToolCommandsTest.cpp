// picquiz-tool's commands in process, through the same dispatch as the program; the script
// beside this file runs the built program end to end.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "data/PrefHashedValContainer.h"
#include "engine/PreferenceStore.h"
#include "platform/sqlite/SqlitePreferenceStore.h"
#include "support/ScopedTempDir.h"
#include "tool/ToolCommand.h"

namespace {
namespace fs = std::filesystem;
using nlohmann::json;

// The tests reuse this one hash: beside 150 it matches, beside 151 or 500 it stands for a value
// changed without its hash.
constexpr const char* Money150 = "bc808c7bc70ec2a975467fbc28ea97d4";  // "money" + salt + "150"

// What one run leaves behind. The meaning of a failing status depends on the command: an
// unreadable file gives 1 from props but 2 from snapshot check, where 1 means that a hash did not
// match.
struct Outcome {
    int status = 0;
    std::string out;
    std::string err;
};

class ToolCommandsTest : public ::testing::Test {
protected:
    // Runs one command with both streams captured. The captures must start before the dispatch,
    // and fetching the text also ends them, so each call gets only its own output and the next
    // call can capture again.
    static Outcome Tool(const std::vector<std::string>& args) {
        ::testing::internal::CaptureStdout();
        ::testing::internal::CaptureStderr();
        Outcome outcome;
        outcome.status = ToolCommand::Dispatch(args);
        outcome.out = ::testing::internal::GetCapturedStdout();
        outcome.err = ::testing::internal::GetCapturedStderr();
        return outcome;
    }

    static std::string Read(const fs::path& file) {
        // Binary mode keeps the bytes as they are on disk, which the before and after comparison
        // of the store needs.
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    // A store file holding one money pair, as a player's data folder would.
    fs::path StoreWithMoney(int value, const std::string& hash) const {
        // The folder is not made here; opening the store is relied on to do that. The store is
        // released on return, before a command opens the same file.
        const fs::path data = dir_ / "data";
        auto store = platform::SqlitePreferenceStore::Open(data / "prefs.sqlite3");
        store->SetInt("money_v", value);
        store->SetString("money_h", hash);
        return data;
    }

    // The test framework builds a new fixture for each test, so no test sees files written by
    // another.
    testing_support::ScopedTempDir dir_{"pq-tool"};
};

TEST_F(ToolCommandsTest, DispatchAnswersEveryMisuseWithItsStatusAndWhy) {
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string errorPart;
    };
    // Wrong arguments give 2 and a usage or unknown command line, while props with well-formed
    // arguments but an absent file gives 1. An option without its value, such as a trailing
    // --data-dir, counts as wrong arguments.
    const std::vector<Case> cases = {
        {{}, 2, "usage: picquiz-tool COMMAND"},
        {{"nope"}, 2, "unknown command 'nope'"},
        {{"props"}, 2, "usage: picquiz-tool props"},
        {{"props", (dir_ / "missing.properties").string()}, 1, "picquiz-tool props: cannot read"},
        {{"snapshot"}, 2, "usage: picquiz-tool snapshot"},
        {{"snapshot", "export", "--data-dir"}, 2, "usage: picquiz-tool snapshot"},
        {{"snapshot", "check"}, 2, "usage: picquiz-tool snapshot"},
        {{"check-content", "--keys"}, 2, "usage: picquiz-tool check-content"},
        {{"check-content", "a", "b"}, 2, "usage: picquiz-tool check-content"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        const auto outcome = Tool(c.args);
        EXPECT_EQ(outcome.status, c.status);
        EXPECT_NE(outcome.err.find(c.errorPart), std::string::npos) << outcome.err;
        // Errors go to stderr alone, so whoever reads stdout as data gets nothing from a failed
        // call.
        EXPECT_EQ(outcome.out, "");
    }
    // The usage lists every command, in name order.
    const auto usage = Tool({}).err;
    // The spaces around each name match its entry in the list, not a mention of the word elsewhere
    // in the text.
    const auto checkContent = usage.find("  check-content ");
    const auto props = usage.find("  props ");
    const auto snapshot = usage.find("  snapshot ");
    EXPECT_NE(checkContent, std::string::npos);
    EXPECT_LT(checkContent, props);
    EXPECT_LT(props, snapshot);
    // This check is needed beside the order checks: npos is the largest size_t, so a missing last
    // entry would still compare as greater than props.
    EXPECT_NE(snapshot, std::string::npos);
}

TEST_F(ToolCommandsTest, PropsPrintsTheTableOfAllFilesOrFailsOnABrokenOne) {
    const auto a = dir_.Write("en/a.properties", "b=2\na=1\n");
    // The doubled backslash puts the six characters of the escape into the file. The command has
    // to decode them to U+0416, which is the two bytes D0 96 in UTF-8.
    const auto b = dir_.Write("en/b.properties", "c=\\u0416\n");
    const auto outcome = Tool({"props", a.string(), b.string()});
    // An assertion, because parsing the empty output of a failed run would throw and hide the
    // message. The values stay strings in the JSON, "1" and not 1.
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(json::parse(outcome.out), (json{{"a", "1"}, {"b", "2"}, {"c", "\xd0\x96"}}));

    // zz are not hex digits, so the escape cannot be decoded. The readable file comes first on the
    // command line, yet its entries must not be printed either.
    const auto broken = dir_.Write("en/c.properties", "bad=\\u00zz\n");
    const auto failed = Tool({"props", a.string(), broken.string()});
    EXPECT_EQ(failed.status, 1);
    EXPECT_EQ(failed.out, "");
    EXPECT_NE(failed.err, "");
}

TEST_F(ToolCommandsTest, SnapshotExportReadsTheStoreWithoutWritingIt) {
    const fs::path data = StoreWithMoney(150, Money150);
    const std::string before = Read(data / "prefs.sqlite3");

    const auto outcome = Tool({"snapshot", "export", "--data-dir", data.string()});

    ASSERT_EQ(outcome.status, 0) << outcome.err;
    const auto snapshot = json::parse(outcome.out);
    const auto& ints = snapshot.at("hashedInts");
    // Only money was stored, but the snapshot has one entry for each name in the list. Stopping
    // here on a wrong size also keeps back() from being called on an empty array.
    ASSERT_EQ(ints.size(), PrefHashedValContainer::SnapshotIntNames().size());
    // The 150 coins are only in the file: the store the command opened is that file.
    EXPECT_EQ(ints.back(), (json{{"prefName", "money"}, {"value", 150}, {"hash", Money150}}));
    EXPECT_EQ(Read(data / "prefs.sqlite3"), before);
}

TEST_F(ToolCommandsTest, SnapshotExportOfATamperedStoreFails) {
    // The hash belongs to 150, so a stored 151 no longer matches. The export has to stop with 1
    // and print no partial snapshot.
    const fs::path data = StoreWithMoney(151, Money150);
    const auto outcome = Tool({"snapshot", "export", "--data-dir", data.string()});
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.out, "");
    EXPECT_NE(outcome.err.find("picquiz-tool snapshot: Hash value corrupted."), std::string::npos)
        << outcome.err;
}

TEST_F(ToolCommandsTest, SnapshotCheckTellsARealSaveFromAnEditedOneAndFromNoSnapshot) {
    const std::string real = R"({"hashedInts":[{"prefName":"money","value":150,"hash":")" +
                             std::string(Money150) + R"("}],"hashedStrings":[]})";
    // Differs from the text above only in the value: 500 with the hash of 150.
    const std::string edited = R"({"hashedInts":[{"prefName":"money","value":500,"hash":")" +
                               std::string(Money150) + R"("}],"hashedStrings":[]})";
    struct Case {
        std::string name;
        std::string text;
        int status;
        std::string out;
    };
    // A mismatch still prints its line to stdout and gives 1. Text that is not JSON gives 2 and no
    // lines, so a caller can tell a failed check from one that could not be made.
    const std::vector<Case> cases = {
        {"real", real, 0, "int\tmoney\t150\tok\n"},
        {"edited", edited, 1, "int\tmoney\t500\tFAILED\n"},
        {"garbage", "not json", 2, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto file = dir_.Write(c.name + ".json", c.text);
        const auto outcome = Tool({"snapshot", "check", file.string()});
        EXPECT_EQ(outcome.status, c.status) << outcome.err;
        EXPECT_EQ(outcome.out, c.out);
    }
    const auto missing = Tool({"snapshot", "check", (dir_ / "none.json").string()});
    EXPECT_EQ(missing.status, 2);
    EXPECT_NE(missing.err.find("cannot read"), std::string::npos);
}

TEST_F(ToolCommandsTest, CheckContentFindsItsInputsAndReportsWithTheStatus) {
    // The shipped content, with the key list found beside the content scripts.
    const auto real = Tool({"check-content", PICQUIZ_RESOURCES_DIR});
    EXPECT_EQ(real.status, 0) << real.out << real.err;
    // The leading space leaves the number of questions open, so adding content does not break the
    // test.
    EXPECT_NE(real.out.find(" questions, 0 faults\n"), std::string::npos) << real.out;

    // A folder with no catalogue and an untranslated key: faults, exit 1. Each command is a run
    // of its own, so nothing of the first check is left.
    dir_.Write("content/languages/en/main.properties", "alphabet=AB-\n");
    dir_.Write("content/languages/ru/main.properties", "other=x\n");
    // The line starting with # is not taken as a key, which leaves alphabet as the one key asked
    // for. English has it and Russian has only other, hence the missing key reported for ru below.
    const auto keys = dir_.Write("keys.txt", "# asked for by the code\nalphabet\n");
    const auto broken =
        Tool({"check-content", "--keys", keys.string(), (dir_ / "content").string()});
    EXPECT_EQ(broken.status, 1) << broken.err;
    EXPECT_NE(broken.out.find("catalogue: "), std::string::npos) << broken.out;
    EXPECT_NE(broken.out.find("ru: missing key 'alphabet' that the game asks for\n"),
              std::string::npos)
        << broken.out;
    EXPECT_NE(broken.out.find("check-content: 0 questions, "), std::string::npos) << broken.out;

    // Inputs that are not there: exit 2, nothing checked.
    const auto noFolder = Tool({"check-content", (dir_ / "none").string()});
    EXPECT_EQ(noFolder.status, 2);
    EXPECT_NE(noFolder.err.find("no resources folder"), std::string::npos);
    // The same folder as above but without --keys: the command looks for the list itself and finds
    // none near the temporary folder.
    const auto noKeys = Tool({"check-content", (dir_ / "content").string()});
    EXPECT_EQ(noKeys.status, 2);
    EXPECT_NE(noKeys.err.find("cannot read the key list"), std::string::npos);
}
}  // namespace
