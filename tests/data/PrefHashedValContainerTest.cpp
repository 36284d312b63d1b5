/*
 * Runs the registry of hashed values against memory stores, SQLite files and a store that fails on
 * demand. The registry hands out one shared object per name, loads its pair from the keys NAME_v
 * and NAME_h, and writes both back on SetValue. Loading and importing accept a pair unchecked; its
 * first read does the check, logs a failure and throws. Many tests play a restart by starting
 * another Run over the same data, which begins with an empty registry, so values must come from
 * the store again. Exports and imports go through a JSON snapshot that is applied whole or not at
 * all.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "data/PrefHashedValContainer.h"
#include "data/PrefsHelper.h"
#include "data/SnapshotFormatError.h"
#include "engine/Log.h"
#include "engine/PreferenceStore.h"
#include "platform/sqlite/SqlitePreferenceStore.h"
#include "support/FaultyStore.h"
#include "support/FreshState.h"
#include "support/ScopedTempDir.h"

namespace {
constexpr const char* Money150 = "bc808c7bc70ec2a975467fbc28ea97d4";  // "money" + salt + "150"

// Each test gets a memory store of its own. The fields' order matters: store_ is initialised from
// fresh_, so fresh_ must be declared first.
class PrefHashedValContainerTest : public ::testing::Test {
protected:
    testing_support::FreshStore fresh_;
    engine::MemoryPreferenceStore* store_ = &fresh_.Store();
};

// Builds the expected text by hand rather than with the JSON library, so a change in the order of
// names or fields, or in the spacing, shows up as a difference.
std::string FreshSnapshot() {
    std::string text = "{\"hashedInts\":[";
    const char* names[] = {"hints_RandomLetter",    "active_hints_RandomLetter",
                           "hints_FirstAndLast",    "active_hints_FirstAndLast",
                           "hints_RemoveRedundant", "active_hints_RemoveRedundant",
                           "last_question",         "money"};
    for (const char* name : names) {
        // The comma depends on the last character so far: after the opening "[" none is put, after
        // the "}" of an earlier element one is.
        text += std::string(text.back() == '[' ? "" : ",") + "{\"prefName\":\"" + name +
                "\",\"value\":0,\"hash\":\"\"}";
    }
    return text + "],\"hashedStrings\":[]}";
}

TEST_F(PrefHashedValContainerTest, OneSharedObjectPerNameWrittenThroughAtOnce) {
    const auto money = PrefHashedValContainer::GetInt("money");
    EXPECT_EQ(money->Value(), 0);
    EXPECT_TRUE(store_->Values().empty());  // reading writes nothing

    const auto again = PrefHashedValContainer::GetInt("money");
    // This compares the pointers, not the values: a write through one handle must be seen through
    // the other.
    EXPECT_EQ(again, money);
    again->SetValue(150);
    EXPECT_EQ(money->Value(), 150);
    EXPECT_EQ(store_->GetInt("money_v", -1), 150);
    EXPECT_EQ(store_->GetString("money_h", ""), Money150);
    // One SetValue counts as two saves, and it leaves two keys, the value and its hash.
    EXPECT_EQ(store_->SaveCount(), 2);

    const auto text = PrefHashedValContainer::GetString("nick");
    text->SetValue("hello");
    EXPECT_EQ(store_->GetString("nick_v", ""), "hello");
    EXPECT_EQ(store_->GetString("nick_h", ""), "5d41402abc4b2a76b9719d911017c592");
    EXPECT_EQ(PrefHashedValContainer::GetString("nick"), text);
}

TEST_F(PrefHashedValContainerTest, StoredPairsLoadUncheckedAndFailOnFirstRead) {
    store_->SetInt("money_v", 150);  // no hash
    store_->SetInt("last_question_v", 150);
    store_->SetString("last_question_h", Money150);  // money's pair under another name
    for (const char* name : {"money", "last_question"}) {
        // Getting the object doesn't throw, though the pair is bad; the first Value() does. The
        // second finds the default, 0, which needs no hash.
        const auto value = PrefHashedValContainer::GetInt(name);
        EXPECT_THROW(value->Value(), std::runtime_error) << name;
        EXPECT_EQ(value->Value(), 0);
    }
    // The store keeps the rejected pair until the next write.
    EXPECT_EQ(store_->GetInt("money_v", -1), 150);
    EXPECT_EQ(store_->GetString("last_question_h", ""), Money150);
    // The write replaces the rejected 150 and gives the pair a matching hash.
    PrefHashedValContainer::GetInt("money")->SetValue(3);
    EXPECT_EQ(store_->GetInt("money_v", -1), 3);

    // A pair written by the game itself loads fine in a later run.
    store_->SetInt("money_v", 150);
    store_->SetString("money_h", Money150);
    // The new run works on a copy of the store. In the old run, GetInt would give back the
    // registered object, which still holds 3, and the pair just put into the store would not be
    // loaded.
    const testing_support::Run later(std::make_unique<engine::MemoryPreferenceStore>(*store_));
    EXPECT_EQ(PrefHashedValContainer::GetInt("money")->Value(), 150);
}

TEST_F(PrefHashedValContainerTest, ResetZeroesProgressAndKeepsEverythingElse) {
    // Set straight in the store and without a hash: Reset must leave this number alone and not
    // trip over it.
    store_->SetInt("hints_RandomLetter_v", 4);
    store_->SetString("locale", "ru");
    store_->SetInt("music_enabled", 0);
    store_->SetInt("rated", 1);
    store_->SetString("open_word_time", "123");
    PrefHashedValContainer::GetInt("money")->SetValue(150);
    PrefHashedValContainer::GetInt("last_question")->SetValue(12);
    PrefHashedValContainer::GetInt("active_hints_FirstAndLast")->SetValue(2);

    PrefHashedValContainer::Reset();

    for (const char* name : {"money", "last_question", "active_hints_RandomLetter",
                             "active_hints_FirstAndLast", "active_hints_RemoveRedundant"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(store_->GetInt(std::string(name) + "_v", -1), 0);
        // A zero would pass with an empty hash, but Reset stores a full 32-digit one, as an
        // ordinary write does.
        EXPECT_EQ(store_->GetString(std::string(name) + "_h", "").size(), 32u);
    }
    EXPECT_EQ(store_->GetInt("hints_RandomLetter_v", 0), 4);
    // A name that Reset doesn't zero must not appear in the store because of it either.
    EXPECT_FALSE(store_->HasKey("hints_FirstAndLast_v"));
    EXPECT_EQ(store_->GetString("locale", ""), "ru");
    EXPECT_EQ(store_->GetInt("music_enabled", -1), 0);
    EXPECT_EQ(store_->GetInt("rated", -1), 1);
    EXPECT_EQ(store_->GetString("open_word_time", ""), "123");
}

TEST_F(PrefHashedValContainerTest, ExportOfAFreshStoreHoldsEightZerosInOrder) {
    EXPECT_EQ(PrefHashedValContainer::ToJsonString(), FreshSnapshot());
    // Exporting reads all eight values, yet names that were absent stay absent from the store.
    EXPECT_TRUE(store_->Values().empty());
}

TEST_F(PrefHashedValContainerTest, ExportCarriesHashesAndStopsAtATamperedValue) {
    PrefHashedValContainer::GetInt("money")->SetValue(150);
    const auto snapshot = nlohmann::json::parse(PrefHashedValContainer::ToJsonString());
    // Index 7 is the last of the eight, as in FreshSnapshot. The elements are compared as parsed
    // JSON, so the order of the fields doesn't count here.
    EXPECT_EQ(snapshot["hashedInts"][7],
              (nlohmann::json{{"prefName", "money"}, {"value", 150}, {"hash", Money150}}));

    // The export above has already put last_question into the registry as 0, so this direct change
    // shows only in a new run, which loads 5 with no hash.
    store_->SetInt("last_question_v", 5);
    const testing_support::Run later(std::make_unique<engine::MemoryPreferenceStore>(*store_));
    try {
        PrefHashedValContainer::ToJsonString();
        ADD_FAILURE() << "exported";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Hash value corrupted.");
    }
}

TEST_F(PrefHashedValContainerTest, ImportWritesEveryPairAndUpdatesHeldObjectsUnchecked) {
    const auto before = PrefHashedValContainer::GetInt("money");
    before->SetValue(7);
    const int saves = store_->SaveCount();

    // The made-up hash for 999, a name the game doesn't export, and the extra fields "extra" and
    // "timeTicks" must all get through: an import checks the form of the text, not its hashes.
    PrefHashedValContainer::FromJsonString(
        R"({"hashedInts":[{"prefName":"money","value":999,"hash":"0123456789abcdef0123456789abcdef"},)"
        R"({"prefName":"unknown_name","value":5,"hash":"x","extra":true}],)"
        R"("hashedStrings":[{"prefName":"nick","value":"hello","hash":"5d41402abc4b2a76b9719d911017c592"}],)"
        R"("timeTicks":638000000000000000})");
    // Every pair reached the store as it stood, made-up hashes included.
    EXPECT_EQ(store_->GetInt("money_v", -1), 999);
    EXPECT_EQ(store_->GetString("money_h", ""), "0123456789abcdef0123456789abcdef");
    EXPECT_EQ(store_->GetInt("unknown_name_v", -1), 5);
    EXPECT_EQ(store_->GetString("unknown_name_h", ""), "x");
    EXPECT_EQ(store_->GetString("nick_v", ""), "hello");
    EXPECT_GT(store_->SaveCount(), saves);

    // The object held from before is the registry's object and holds the imported pair.
    const auto money = PrefHashedValContainer::GetInt("money");
    // The import must fill the registered object rather than replace it, else whoever holds the
    // old one would go on with 7.
    EXPECT_EQ(money, before);
    // The made-up hash comes to light here, at the first read after the import, not during the
    // import itself.
    EXPECT_THROW(money->Value(), std::runtime_error);
    EXPECT_EQ(money->Value(), 0);
    EXPECT_EQ(PrefHashedValContainer::GetInt("unknown_name")->Hash(), "x");
    EXPECT_EQ(PrefHashedValContainer::GetString("nick")->Value(), "hello");

    money->SetValue(150);
    EXPECT_EQ(store_->GetInt("money_v", -1), 150);
    EXPECT_EQ(store_->GetString("money_h", ""), Money150);
}

TEST_F(PrefHashedValContainerTest, ExportThenImportRestoresValuesAndHashes) {
    PrefHashedValContainer::GetInt("money")->SetValue(150);
    PrefHashedValContainer::GetInt("last_question")->SetValue(3);
    const std::string exported = PrefHashedValContainer::ToJsonString();
    PrefHashedValContainer::GetInt("money")->SetValue(1);

    PrefHashedValContainer::FromJsonString(exported);
    EXPECT_EQ(PrefHashedValContainer::GetInt("money")->Value(), 150);
    EXPECT_EQ(PrefHashedValContainer::GetInt("money")->Hash(), Money150);
    EXPECT_EQ(PrefHashedValContainer::GetInt("last_question")->Value(), 3);
    EXPECT_EQ(store_->GetInt("money_v", -1), 150);
    // Equal text shows that nothing was lost or reordered on the way out and back, hashes
    // included.
    EXPECT_EQ(PrefHashedValContainer::ToJsonString(), exported);
}

TEST_F(PrefHashedValContainerTest, ImportIsAllOrNothing) {
    const std::string good = R"({"prefName":"money","value":999,"hash":"h"})";
    // Besides text that isn't a JSON object, these cover missing lists, lists and fields of the
    // wrong type, and numbers that don't fit: 5.5 is no integer, and 2147483648 and -2147483649
    // lie one past the ends of the 32-bit range.
    const char* bad[] = {
        "",
        "not json",
        "[]",
        R"({"hashedStrings":[]})",
        R"({"hashedInts":[],"hashedStrings":{}})",
        R"({"hashedInts":{},"hashedStrings":[]})",
        R"({"hashedInts":[1],"hashedStrings":[]})",
        R"({"hashedInts":[{"prefName":"a","hash":""}],"hashedStrings":[]})",
        R"({"hashedInts":[{"prefName":"a","value":"5","hash":""}],"hashedStrings":[]})",
        R"({"hashedInts":[{"prefName":"a","value":5.5,"hash":""}],"hashedStrings":[]})",
        R"({"hashedInts":[{"prefName":"a","value":2147483648,"hash":""}],"hashedStrings":[]})",
        R"({"hashedInts":[{"prefName":"a","value":-2147483649,"hash":""}],"hashedStrings":[]})",
        R"({"hashedInts":[{"prefName":7,"value":5,"hash":""}],"hashedStrings":[]})",
        R"({"hashedInts":[{"prefName":"a","value":5,"hash":null}],"hashedStrings":[]})",
        R"({"hashedInts":[],"hashedStrings":[{"prefName":"s","value":5,"hash":""}]})",
    };
    // A well-formed snapshot that is larger than any the game makes.
    const std::string oversized =
        R"({"hashedInts":[],"hashedStrings":[],"pad":")" + std::string(64 * 1024, 'x') + "\"}";
    PrefHashedValContainer::GetInt("money")->SetValue(150);
    // The held object, its value and a copy of the whole store are kept, to compare with after
    // each refused import.
    const auto money = PrefHashedValContainer::GetInt("money");
    const auto storeBefore = store_->Values();
    std::vector<std::string> texts(std::begin(bad), std::end(bad));
    texts.push_back(oversized);
    for (const std::string& text : texts) {
        SCOPED_TRACE(text.substr(0, 120));
        // Where the text has a "hashedInts" array, a valid element goes first: it must not get
        // in when a later part fails.
        std::string withGood = text;
        // The search text is 14 characters long, so at + 14 is the place just after the "[". Texts
        // without that array, such as "[]" or the one with an object for "hashedInts", go in
        // unchanged.
        const auto at = withGood.find("\"hashedInts\":[");
        if (at != std::string::npos) {
            const bool empty = withGood.compare(at + 14, 1, "]") == 0;
            // An empty array takes the element alone, since a trailing comma would make the JSON
            // itself invalid and hide the error under test. Thus [1] becomes [good,1], and the
            // element that fails comes second.
            withGood.insert(at + 14, empty ? good : good + ",");
        }
        EXPECT_THROW(PrefHashedValContainer::FromJsonString(withGood), SnapshotFormatError);
        EXPECT_EQ(PrefHashedValContainer::GetInt("money"), money);
        EXPECT_EQ(money->Value(), 150);
        EXPECT_EQ(store_->Values(), storeBefore);
    }
    // Both ends of the 32-bit range are accepted, here with empty hashes, as the import doesn't
    // check them.
    EXPECT_NO_THROW(PrefHashedValContainer::FromJsonString(
        R"({"hashedInts":[{"prefName":"a","value":-2147483648,"hash":""},)"
        R"({"prefName":"b","value":2147483647,"hash":""}],"hashedStrings":[]})"));
    // The empty text list may be left out or null.
    for (const char* text :
         {R"({"hashedInts":[{"prefName":"c","value":0,"hash":""}]})",
          R"({"hashedInts":[{"prefName":"c","value":0,"hash":""}],"hashedStrings":null})"}) {
        SCOPED_TRACE(text);
        // Each text gets a fresh store and registry, so the second can't pass on what the first
        // left under "c".
        const testing_support::FreshStore run;
        EXPECT_NO_THROW(PrefHashedValContainer::FromJsonString(text));
        EXPECT_EQ(PrefHashedValContainer::GetInt("c")->Value(), 0);
    }
}

TEST_F(PrefHashedValContainerTest, ProgressSurvivesARestartOnTheFileStore) {
    const testing_support::ScopedTempDir dir("pq-registry");
    const auto file = dir / "prefs.sqlite3";
    {
        // The block ends the first run and closes its store before the file is opened again.
        const testing_support::Run first(platform::SqlitePreferenceStore::Open(file));
        PrefHashedValContainer::GetInt("money")->SetValue(150);
    }
    // The next run: a new store object, an empty registry.
    const testing_support::Run next(platform::SqlitePreferenceStore::Open(file));
    EXPECT_EQ(PrefHashedValContainer::GetInt("money")->Value(), 150);
    EXPECT_EQ(PrefHashedValContainer::GetInt("money")->Hash(), Money150);
}

TEST_F(PrefHashedValContainerTest, TamperingInTheStoreIsRejectedAndLoggedWithTheKeyAndTheFile) {
    struct Case {
        const char* name;
        const char* sql;  // what an editor of the file did
        bool malformed;   // not even an integer: logged when loaded
    };
    // The real numbers test the kind, not the amount: 150.0 equals 150 but isn't stored as an
    // integer. 4294967446 is 2^32 + 150, so a value cut down to 32 bits would become 150 again and
    // match the hash left in place. 151 is a proper integer and fails at the hash alone, so it
    // isn't malformed.
    const std::vector<Case> cases = {
        {"edited hash",
         "UPDATE prefs SET value = '0123456789abcdef0123456789abcdef' "
         "WHERE key = 'money_h'",
         false},
        {"edited value", "UPDATE prefs SET value = 151 WHERE key = 'money_v'", false},
        {"text", "UPDATE prefs SET value = 'abc' WHERE key = 'money_v'", true},
        {"beyond 32 bits", "UPDATE prefs SET value = 4294967446 WHERE key = 'money_v'", true},
        {"real", "UPDATE prefs SET value = 150.0 WHERE key = 'money_v'", true},
        {"blob", "UPDATE prefs SET value = x'00' WHERE key = 'money_v'", true},
        // 0 needs no hash, so only its kind can give it away.
        {"text zero", "UPDATE prefs SET value = '0' WHERE key = 'money_v'", true},
    };
    std::vector<std::string> log;
    engine::Debug::SetSink([&](const std::string& line) { log.push_back(line); });
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const testing_support::ScopedTempDir dir("pq-tamper");
        const auto file = dir / "prefs.sqlite3";
        {
            // Writes a valid pair straight to the store. The block closes the store before the
            // file is edited below.
            auto store = platform::SqlitePreferenceStore::Open(file);
            store->SetInt("money_v", 150);
            store->SetString("money_h", Money150);
        }
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(file.string().c_str(), &db), SQLITE_OK);
        // Plain SQL changes the row without the game's code, so the hash isn't brought up to date
        // with it.
        ASSERT_EQ(sqlite3_exec(db, c.sql, nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
        // The next run, over the edited file; its lines reach the sink around it.
        const testing_support::Run run(platform::SqlitePreferenceStore::Open(file));
        // Drops what opening the store may have logged; the values load later, at the export, so
        // their lines are still to come.
        log.clear();

        // The export stops at it, as the tool does with status 1.
        try {
            PrefHashedValContainer::ToJsonString();
            ADD_FAILURE() << "exported";
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), "Hash value corrupted.");
        }
        // The failed export was the first read of money and has already reset it, so this read
        // doesn't throw.
        EXPECT_EQ(PrefHashedValContainer::GetInt("money")->Value(), 0) << "reset once rejected";

        const std::string where = "preference store '" + file.string() + "'";
        std::vector<std::string> expected;
        // A malformed value is logged twice, first as it is loaded and then as the check fails; a
        // well-formed but edited one is logged by the check alone.
        if (c.malformed) {
            expected.push_back("[PrefHashedValContainer] LoadInt : 'money_v' in " + where +
                               " holds no 32-bit integer: treated as tampered");
        }
        expected.push_back("[PrefHashedValContainer] Check : 'money' from " + where +
                           ": Hash value corrupted. It reads as its default until it is next "
                           "written");
        // The whole log is compared, so the second read, which gave the default, must not have
        // added a line.
        EXPECT_EQ(log, expected);
        // The store keeps what it held until the value is next written.
        EXPECT_EQ(engine::Prefs::Store().KindOf("money_v") == engine::PreferenceStore::Kind::Int,
                  !c.malformed);
    }
    engine::Debug::SetSink(nullptr);
}

TEST_F(PrefHashedValContainerTest, ATextOfTheWrongKindAndATamperedImportAreLoggedToo) {
    std::vector<std::string> log;
    engine::Debug::SetSink([&](const std::string& line) { log.push_back(line); });
    // An integer where a text belongs: the mirror image of a text under an integer's key.
    store_->SetInt("nick_v", 5);
    EXPECT_THROW(PrefHashedValContainer::GetString("nick")->Value(), std::runtime_error);
    EXPECT_EQ(PrefHashedValContainer::GetString("nick")->Value(), "");
    PrefHashedValContainer::FromJsonString(
        R"({"hashedInts":[{"prefName":"money","value":999,"hash":"made up"}]})");
    EXPECT_THROW(PrefHashedValContainer::GetInt("money")->Value(), std::runtime_error);
    // The sink refers to the local log, so it is taken away before the log goes out of scope.
    engine::Debug::SetSink(nullptr);
    // money has no LoadInt line, as its pair is well formed and only its hash is wrong, while nick
    // fails at loading and again at the check.
    EXPECT_EQ(log, (std::vector<std::string>{
                       "[PrefHashedValContainer] LoadString : 'nick_v' in preference store "
                       "'memory' holds no text: treated as tampered",
                       "[PrefHashedValContainer] Check : 'nick' from preference store 'memory': "
                       "Hash value corrupted. It reads as its default until it is next written",
                       "[PrefHashedValContainer] Check : 'money' from preference store 'memory': "
                       "Hash value corrupted. It reads as its default until it is next written",
                   }));
}

TEST_F(PrefHashedValContainerTest, ARejectedValueIsValidOnceWrittenOrImported) {
    store_->SetString("money_v", "abc");
    store_->SetString("last_question_v", "abc");
    // Both objects are taken while the store holds text for them, so both start out rejected.
    const auto money = PrefHashedValContainer::GetInt("money");
    const auto lastQuestion = PrefHashedValContainer::GetInt("last_question");
    money->SetValue(3);
    EXPECT_EQ(money->Value(), 3);
    PrefHashedValContainer::FromJsonString(
        R"({"hashedInts":[{"prefName":"last_question","value":0,"hash":""}]})");
    // The imported 0 has no hash, and a 0 that was marked as malformed when loaded would still
    // fail. It reads here because the import lifts that mark from the held object too.
    EXPECT_EQ(lastQuestion->Value(), 0);
}

TEST_F(PrefHashedValContainerTest, AFailedHashWriteLeavesTheStoredPairAsItWas) {
    const testing_support::ScopedTempDir dir("pq-pair");
    const auto file = dir / "prefs.sqlite3";
    {
        // Declared outside the faulty wrapper and the run, so the real store outlives both of
        // them.
        auto real = platform::SqlitePreferenceStore::Open(file);
        // The hash write fails, as a full disk or a killed process would between the two
        // writes of a pair.
        auto faulty = std::make_unique<testing_support::FaultyStore>(*real);
        faulty->failingKey = "money_h";
        const testing_support::Run run(std::move(faulty));
        // These go to the real store directly, past the failing key, and before the first GetInt,
        // so the registry loads a valid 150.
        real->SetInt("money_v", 150);
        real->SetString("money_h", Money150);
        // The value 230 and its hash must reach the file together or not at all. Were 230 kept
        // beside the hash of 150, the next run would reject the pair and the player would drop to
        // 0.
        EXPECT_THROW(PrefHashedValContainer::GetInt("money")->SetValue(230), std::runtime_error);
    }
    // The next run finds the old, valid pair: the 150 coins are still there.
    const testing_support::Run next(platform::SqlitePreferenceStore::Open(file));
    EXPECT_EQ(PrefHashedValContainer::GetInt("money")->Value(), 150);
}

// The text another device saved: 500 coins at question 13, with the game's own hashes.
std::string SnapshotFromAnotherDevice() {
    // A store of its own keeps the other device's progress apart from the caller's; just the text
    // leaves this function.
    testing_support::FreshStore other;
    PrefHashedValContainer::GetInt("money")->SetValue(500);
    PrefHashedValContainer::GetInt("last_question")->SetValue(12);
    return PrefHashedValContainer::ToJsonString();
}

TEST_F(PrefHashedValContainerTest, AnImportSurvivesARestartAndHeldObjectsNeverWriteOldValues) {
    const std::string cloud = SnapshotFromAnotherDevice();
    const testing_support::ScopedTempDir dir("pq-import");
    const auto file = dir / "prefs.sqlite3";
    // Held in an optional so that the run can be ended in the middle of the test, before the next
    // one opens the file.
    std::optional<testing_support::Run> run(std::in_place,
                                            platform::SqlitePreferenceStore::Open(file));
    // This device's own, older progress, held as the game and the coin counter hold it.
    const auto heldProgress = PrefHashedValContainer::GetInt("last_question");
    const auto heldMoney = PrefHashedValContainer::GetInt("money");
    heldProgress->SetValue(2);
    heldMoney->SetValue(40);

    PrefHashedValContainer::FromJsonString(cloud);
    {
        // On disk at once: a player who quits now finds the loaded progress next time.
        const auto disk = platform::SqlitePreferenceStore::Open(
            file, platform::SqlitePreferenceStore::Mode::ReadOnly);
        // Read through a second, read-only store while the run is still open, so these are the
        // file's contents and not the registry's.
        EXPECT_EQ(disk->GetInt("money_v", -1), 500);
        EXPECT_EQ(disk->GetInt("last_question_v", -1), 12);
    }
    // Writes through the objects held from before the import build on the imported values.
    heldProgress->SetValue(heldProgress->Value() + 1);
    // The imported 12 and 500 become 13 and 510. Had the held objects kept their own 2 and 40,
    // these writes would put 3 and 50 over the imported progress.
    heldMoney->SetValue(heldMoney->Value() + 10);

    // Ends the first run, so that the values below come from the file and not from the objects
    // held above.
    run.reset();
    const testing_support::Run next(platform::SqlitePreferenceStore::Open(file));
    EXPECT_EQ(PrefHashedValContainer::GetInt("last_question")->Value(), 13);
    EXPECT_EQ(PrefHashedValContainer::GetInt("money")->Value(), 510);
}

TEST_F(PrefHashedValContainerTest, AnImportWhoseStoreWriteFailsChangesNothing) {
    const std::string cloud = SnapshotFromAnotherDevice();
    const testing_support::ScopedTempDir dir("pq-import-fail");
    const auto file = dir / "prefs.sqlite3";
    {
        auto real = platform::SqlitePreferenceStore::Open(file);
        // money comes after last_question in the snapshot: its pair is the one that fails.
        auto faulty = std::make_unique<testing_support::FaultyStore>(*real);
        // The import gets as far as money's hash, by when last_question's new pair and money's
        // value have had their turn; all of that must be undone.
        faulty->failingKey = "money_h";
        const testing_support::Run run(std::move(faulty));
        const auto progress = PrefHashedValContainer::GetInt("last_question");
        progress->SetValue(2);
        EXPECT_THROW(PrefHashedValContainer::FromJsonString(cloud), std::runtime_error);
        // The object in memory must keep 2 as well: holding 12 while the file has 2, it would
        // carry a refused import into the next write.
        EXPECT_EQ(progress->Value(), 2);
        EXPECT_EQ(PrefHashedValContainer::GetInt("money")->Value(), 0);
    }
    const testing_support::Run next(platform::SqlitePreferenceStore::Open(file));
    EXPECT_EQ(PrefHashedValContainer::GetInt("last_question")->Value(), 2);
    // money was never stored before the import, so the failed one must leave no trace of it, not
    // even the value written ahead of the failing hash.
    EXPECT_FALSE(engine::Prefs::Store().HasKey("money_v"));
}

TEST_F(PrefHashedValContainerTest, PrefsHelperTypedValuesAndTimes) {
    PrefsHelper::SetBool("music_enabled", false);
    EXPECT_FALSE(PrefsHelper::GetBool("music_enabled", true));
    store_->SetInt("music_enabled", 5);
    // Any number but 0 would do for true here: 5 reads as true, and reading doesn't rewrite it as
    // 1, as the check below shows.
    EXPECT_TRUE(PrefsHelper::GetBool("music_enabled", false));
    // sound_enabled was never set, so the given default comes back.
    EXPECT_TRUE(PrefsHelper::GetBool("sound_enabled", true));
    EXPECT_EQ(store_->GetInt("music_enabled", -1), 5);

    // A time that was never stored reads as 0 and doesn't throw, unlike a stored text that is no
    // number.
    EXPECT_EQ(PrefsHelper::GetTime("open_word_time"), 0);
    // Times are kept as decimal text: this one needs 60 bits, far beyond the 32-bit integers of
    // the store. Its last digits, 123, would be lost in a double.
    PrefsHelper::SetTime("open_word_time", 638'400'000'000'000'123);
    EXPECT_EQ(store_->GetString("open_word_time", ""), "638400000000000123");
    EXPECT_EQ(PrefsHelper::GetTime("open_word_time"), 638'400'000'000'000'123);
    PrefsHelper::SetTime("open_word_time", -5);
    EXPECT_EQ(PrefsHelper::GetTime("open_word_time"), -5);
    store_->SetString("open_word_time", "12:00");
    // The text starts with a valid number, 12, so this also shows that the whole text must be one.
    EXPECT_THROW(PrefsHelper::GetTime("open_word_time"), std::invalid_argument);

    const int saves = store_->SaveCount();
    PrefsHelper::SetString("locale", "ru");
    PrefsHelper::SetInt("rated", 1);
    // Each setter saves on its own, so two calls add two saves.
    EXPECT_EQ(store_->SaveCount(), saves + 2);
    EXPECT_EQ(PrefsHelper::GetString("locale", ""), "ru");
    EXPECT_EQ(PrefsHelper::GetInt("rated", 0), 1);
}
}  // namespace
