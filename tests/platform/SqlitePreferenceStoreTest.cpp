/*
 * Tests the SQLite-backed preference store against real files: stores are written, reopened,
 * spoiled or interrupted, then opened again, and the outcome is judged by the values read, the
 * error text and the file's bytes. Refusal tests take a byte snapshot before the open and compare
 * it afterwards, because a refused store has to stay exactly as it was. TryOpen turns an open into
 * a string, so that one check serves both modes and the opens made through RunUnprivileged.
 * Batches are also run against the in-memory store, and the last test races several processes to
 * create one file.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/sqlite/SqlitePreferenceStore.h"
#include "support/InterruptedWrite.h"
#include "support/ScopedTempDir.h"
#include "support/Unprivileged.h"

namespace fs = std::filesystem;
using platform::SqlitePreferenceStore;
using Mode = SqlitePreferenceStore::Mode;
using testing_support::RunUnprivileged;

namespace {
// GoogleTest builds a new fixture object for each test, so dir_ is made anew and no test meets a
// store that another one left in its member.
class SqlitePreferenceStoreTest : public ::testing::Test {
protected:
    // Reads to the end in binary mode. A file that cannot be opened gives an empty vector rather
    // than an error, so two missing files would compare equal.
    static std::vector<char> Bytes(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    // Replaces what the file held. The temporary stream is closed at the end of its statement, so
    // the bytes have left the stream's buffer before the caller opens the file.
    static void Write(const fs::path& file, const std::string& bytes) {
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << bytes;
    }
    // Makes a database file with the given statements through SQLite itself.
    static void MakeDatabase(const fs::path& file, const char* sql) {
        // SQLite creates a missing file but not its folders, so these come first. An existing file
        // is opened and changed in place, which is how one test switches a finished store to
        // another journal mode.
        fs::create_directories(file.parent_path());
        sqlite3* db = nullptr;
        // A failed ASSERT leaves this helper only; the calling test goes on.
        ASSERT_EQ(sqlite3_open(file.string().c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
    }

    testing_support::ScopedTempDir dir_{"pq-sqlite-prefs"};
};

TEST_F(SqlitePreferenceStoreTest, WritesSurviveAReopenAndFoldersAreCreated) {
    const fs::path file = dir_ / "a" / "b" / "prefs.sqlite3";
    {
        // The inner scope closes the first connection, so the reads further down come from the
        // file through a new one.
        auto store = SqlitePreferenceStore::Open(file);
        store->SetInt("money_v", 150);
        store->SetString("money_h", "0123456789abcdef0123456789abcdef");
        // The two ends of the 32-bit range would show any narrowing or sign change on the way to
        // SQLite's 64-bit integers and back.
        store->SetInt("min", std::numeric_limits<std::int32_t>::min());
        store->SetInt("max", std::numeric_limits<std::int32_t>::max());
        store->SetString("empty", "");
        store->SetString("locale", "\xd1\x80\xd1\x83");  // UTF-8 text
        store->SetInt("gone", 1);
        store->DeleteKey("gone");
        store->SetInt("money_v", 151);  // overwrite
    }
    ASSERT_TRUE(fs::is_regular_file(file));
    // Journal mode DELETE: the store stays one file between writes.
    EXPECT_FALSE(fs::exists(file.string() + "-wal"));
    // In this mode SQLite deletes the journal when a write commits, so one still here would mean
    // an unfinished write.
    EXPECT_FALSE(fs::exists(file.string() + "-journal"));

    auto store = SqlitePreferenceStore::Open(file);
    EXPECT_EQ(store->GetInt("money_v", -1), 151);
    EXPECT_EQ(store->GetString("money_h", ""), "0123456789abcdef0123456789abcdef");
    EXPECT_EQ(store->GetInt("min", 0), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(store->GetInt("max", 0), std::numeric_limits<std::int32_t>::max());
    // A stored value must be told apart from an absent key: HasKey is true and the caller's
    // default is not used.
    EXPECT_TRUE(store->HasKey("empty"));
    EXPECT_EQ(store->GetString("empty", "default"), "");
    EXPECT_EQ(store->GetString("locale", ""), "\xd1\x80\xd1\x83");
    EXPECT_FALSE(store->HasKey("gone"));
    // A deleted key reads like one that was never written: the caller's 7 comes back, not the 1
    // stored earlier.
    EXPECT_EQ(store->GetInt("gone", 7), 7);
}

TEST_F(SqlitePreferenceStoreTest, KeyOfTheOtherTypeReadsTheDefault) {
    auto store = SqlitePreferenceStore::Open(dir_ / "prefs.sqlite3");
    store->SetInt("number", 5);
    store->SetString("text", "5");
    // Nothing is converted between types: the integer 5 does not read as "5", nor the text "5" as
    // 5. The mismatch gives the caller's default and no error.
    EXPECT_EQ(store->GetString("number", "def"), "def");
    EXPECT_EQ(store->GetInt("text", -3), -3);
    EXPECT_EQ(store->GetString("text", "def"), "5");

    // A write of the other type replaces the value and its type.
    store->SetString("number", "now text");
    EXPECT_EQ(store->GetInt("number", -1), -1);
    EXPECT_EQ(store->GetString("number", ""), "now text");
}

TEST_F(SqlitePreferenceStoreTest, KeysAreCaseSensitiveAndTakenLiterally) {
    auto store = SqlitePreferenceStore::Open(dir_ / "prefs.sqlite3");
    store->SetInt("money_v", 1);
    store->SetInt("Money_v", 2);
    // Pasted into a statement's text, the quote in this key would end the literal and the rest
    // would run as SQL. Reading money_v again at the end shows that the table is still there.
    store->SetString("x'; DROP TABLE prefs; --", "quoted");
    EXPECT_EQ(store->GetInt("money_v", 0), 1);
    EXPECT_EQ(store->GetInt("Money_v", 0), 2);
    EXPECT_FALSE(store->HasKey("MONEY_V"));
    EXPECT_EQ(store->GetString("x'; DROP TABLE prefs; --", ""), "quoted");
    EXPECT_EQ(store->GetInt("money_v", 0), 1);
}

TEST_F(SqlitePreferenceStoreTest, RefusesFilesThatAreNotOurStoreAndLeavesThemUntouched) {
    // The name serves both as the trace text and as the file's name, so each case has a file of
    // its own.
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;
    };
    const std::vector<Case> cases = {
        {"garbage", [](const fs::path& f) { Write(f, std::string(4096, '\x5a') + "not sqlite"); }},
        {"foreign table",
         [](const fs::path& f) { MakeDatabase(f, "CREATE TABLE scores(n INT);"); }},
        {"prefs of another shape",
         [](const fs::path& f) { MakeDatabase(f, "CREATE TABLE prefs(key TEXT, value TEXT);"); }},
        {"extra table beside prefs",
         [](const fs::path& f) {
             MakeDatabase(f,
                          "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value ANY NOT NULL) "
                          "STRICT; CREATE TABLE other(x);");
         }},
        {"damaged pages",
         [](const fs::path& f) {
             // 2000 rows of 200 characters are about 400,000 bytes, far more than the three pages
             // touched or skipped below, so the junk lands inside the file and its length does not
             // change.
             MakeDatabase(f,
                          "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value ANY NOT NULL) "
                          "STRICT; WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                          "WHERE i < 2000) INSERT INTO prefs SELECT 'key' || i, "
                          "printf('%.200c', 'v') FROM n;");
             // Keep the header page, scribble over the b-tree pages behind it.
             std::fstream io(f, std::ios::binary | std::ios::in | std::ios::out);
             // Opening for both reading and writing keeps the existing content, where writing
             // alone would truncate it. With 4096-byte pages, the 8192 bytes from here cover pages
             // 2 and 3.
             io.seekp(4096);
             const std::string junk(8192, '\x7f');
             io.write(junk.data(), static_cast<std::streamsize>(junk.size()));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = dir_ / (std::string(c.name) + ".sqlite3");
        c.make(file);
        // Taken after the file is made and before the open, so any difference later is the open's
        // doing.
        const auto before = Bytes(file);
        try {
            SqlitePreferenceStore::Open(file);
            // Reached only when the open did not throw. It records the failure without leaving the
            // test, so the bytes are still compared.
            ADD_FAILURE() << "opened";
        } catch (const std::runtime_error& e) {
            // The error has to name the full path, so that a player or a log reader can tell which
            // file was refused.
            EXPECT_NE(std::string(e.what()).find(file.string()), std::string::npos) << e.what();
        }
        EXPECT_EQ(Bytes(file), before);
        EXPECT_FALSE(fs::exists(file.string() + "-journal"));
    }
}

TEST_F(SqlitePreferenceStoreTest, AnEmptyFileOpensAsAFreshStore) {
    const fs::path file = dir_ / "prefs.sqlite3";
    Write(file, "");
    auto store = SqlitePreferenceStore::Open(file);
    EXPECT_FALSE(store->HasKey("money_v"));
    store->SetInt("money_v", 3);
    // The first store is still open here, so the second connection can see the 3 only if SetInt
    // had committed it by the time it returned.
    EXPECT_EQ(SqlitePreferenceStore::Open(file)->GetInt("money_v", 0), 3);
}

TEST_F(SqlitePreferenceStoreTest, ReadOnlyNeedsTheFileAndNeverWrites) {
    const fs::path file = dir_ / "data" / "prefs.sqlite3";
    // A read-only open must not make what it fails to find, neither the file nor the "data" folder
    // above it.
    EXPECT_THROW(SqlitePreferenceStore::Open(file, SqlitePreferenceStore::Mode::ReadOnly),
                 std::runtime_error);
    EXPECT_FALSE(fs::exists(file.parent_path()));

    // The temporary store is destroyed at the end of this statement, so its connection is closed
    // before the snapshot is taken.
    SqlitePreferenceStore::Open(file)->SetInt("money_v", 9);
    const auto before = Bytes(file);
    auto store = SqlitePreferenceStore::Open(file, SqlitePreferenceStore::Mode::ReadOnly);
    EXPECT_EQ(store->GetInt("money_v", 0), 9);
    // The write fails with an exception instead of being dropped silently, and the connection
    // stays usable: the next read still gives 9.
    EXPECT_THROW(store->SetInt("money_v", 10), std::runtime_error);
    EXPECT_EQ(store->GetInt("money_v", 0), 9);
    // Closes the connection before the comparison, so a write made while closing would be noticed
    // too.
    store.reset();
    EXPECT_EQ(Bytes(file), before);
}

// Found by fuzzing: a read-only connection to a store in write-ahead-log mode made its "-wal"
// and "-shm" files and left them behind, so an export changed the player's folder.
TEST_F(SqlitePreferenceStoreTest, AStoreInWriteAheadLogModeIsReadOnlyOnceTheGameSwitchedItBack) {
    const fs::path file = dir_ / "prefs.sqlite3";
    SqlitePreferenceStore::Open(file)->SetInt("money_v", 9);
    // The journal mode is recorded in the database file and outlives the connection. When the last
    // connection closes, SQLite moves the log into the database and removes it, so the folder
    // holds just the store again.
    MakeDatabase(file, "PRAGMA journal_mode=WAL;");
    const auto before = Bytes(file);
    try {
        SqlitePreferenceStore::Open(file, Mode::ReadOnly);
        ADD_FAILURE() << "opened";
    } catch (const std::runtime_error& e) {
        const std::string message = e.what();
        // The message must carry the path, the reason, the side file's name and what the player
        // can do about it.
        for (const std::string& text :
             {"cannot open preference store '" + file.string() + "'",
              std::string("write-ahead-log mode"), std::string("'prefs.sqlite3-wal'"),
              std::string("Start the game once")}) {
            EXPECT_NE(message.find(text), std::string::npos) << message;
        }
    }
    EXPECT_EQ(Bytes(file), before);
    // One entry in the folder means the store alone: the refused open left no "-wal" or "-shm"
    // beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_.Path()), fs::directory_iterator()), 1);

    // The game's own open takes it and switches it back; from then on an export reads it.
    EXPECT_EQ(SqlitePreferenceStore::Open(file)->GetInt("money_v", 0), 9);
    // This succeeds only because the read-write open just before changed the mode in the file; the
    // same call was refused above.
    EXPECT_EQ(SqlitePreferenceStore::Open(file, Mode::ReadOnly)->GetInt("money_v", 0), 9);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_.Path()), fs::directory_iterator()), 1);
}

// What an open says: "opened" or the error.
std::string TryOpen(const fs::path& file, Mode mode) {
    try {
        auto store = SqlitePreferenceStore::Open(file, mode);
        // The value is part of the answer, so a store that opens but reads wrongly shows as well:
        // -1 stands for an absent key or one of the other type. The read is inside the try, so its
        // error is returned like an error of the open.
        return "opened money_v=" + std::to_string(store->GetInt("money_v", -1));
    } catch (const std::runtime_error& e) {
        return e.what();
    }
}

// Found by fuzzing: a store whose key index missed rows passed the opening check, its values
// read as absent, and a value written to it read back as something else.
TEST_F(SqlitePreferenceStoreTest, AStoreWhoseKeyIndexMissesRowsIsRefusedAsDamaged) {
    const fs::path file = dir_ / "prefs.sqlite3";
    const fs::path empty = dir_ / "empty" / "prefs.sqlite3";
    {
        // Both stores must be closed before their bytes are read and spliced, hence the scope.
        auto store = SqlitePreferenceStore::Open(file);
        store->SetInt("money_v", 150);
        store->SetString("money_h", "bc808c7bc70ec2a975467fbc28ea97d4");
        SqlitePreferenceStore::Open(empty);
    }
    // Both files are the schema page, the table's page and the index's page: the index of the
    // empty store in the full one is an index that has lost every row.
    const auto emptyBytes = Bytes(empty);
    auto bytes = Bytes(file);
    // The splice relies on this layout, 3 * 4096 = 12288 bytes. If the schema or page size
    // changes, the test stops here instead of overwriting some other page.
    ASSERT_EQ(bytes.size(), 3 * 4096u);
    ASSERT_EQ(emptyBytes.size(), bytes.size());
    // Bytes 8192 to 12287, the third page, come from the empty store. The table page keeps its two
    // rows while the index has none, so a lookup by key would miss rows that a scan of the table
    // finds.
    std::copy(emptyBytes.begin() + 2 * 4096, emptyBytes.end(), bytes.begin() + 2 * 4096);
    Write(file, std::string(bytes.begin(), bytes.end()));

    for (const Mode mode : {Mode::ReadOnly, Mode::ReadWriteCreate}) {
        SCOPED_TRACE(mode == Mode::ReadOnly ? "read-only" : "read-write");
        const std::string result = TryOpen(file, mode);
        EXPECT_NE(result.find("cannot open preference store '" + file.string() +
                              "': the database is damaged"),
                  std::string::npos)
            << result;
        EXPECT_EQ(Bytes(file), bytes);
    }
}

TEST_F(SqlitePreferenceStoreTest, AStoreThisUserCannotWriteIsRefusedAtOpenAndLeftAsItWas) {
    // The permissions are set after the store has been made, and "refused" tells which outcome the
    // open must have under them.
    struct Case {
        const char* name;
        fs::perms folder;
        fs::perms file;
        bool refused;
    };
    const std::vector<Case> cases = {
        {"read-only file", fs::perms::all, fs::perms(0444), true},
        // The file may be written, but its journal cannot be made beside it.
        {"read-only folder", fs::perms(0555), fs::perms(0666), true},
        {"writable (the probe itself refuses nothing)", fs::perms::all, fs::perms(0666), false},
    };
    // The temporary folder is the tester's own (0700): nobody must be able to reach the store.
    fs::permissions(dir_.Path(), fs::perms(0755));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path folder = dir_ / c.name;
        const fs::path file = folder / "prefs.sqlite3";
        SqlitePreferenceStore::Open(file)->SetInt("money_v", 9);
        fs::permissions(file, c.file);
        fs::permissions(folder, c.folder);
        const auto before = Bytes(file);

        // Permission bits do not hold back root, so the open goes through RunUnprivileged;
        // otherwise a test run as root would find every case writable.
        const std::string result =
            RunUnprivileged([&] { return TryOpen(file, Mode::ReadWriteCreate); });

        // Given back before the checks, since entries of a 0555 folder cannot be deleted by an
        // ordinary owner.
        fs::permissions(folder, fs::perms::all);
        if (c.refused) {
            EXPECT_NE(result.find("cannot open preference store '" + file.string() + "'"),
                      std::string::npos)
                << result;
            EXPECT_NE(result.find("cannot be written"), std::string::npos) << result;
        } else {
            // The control case: the same steps with write permission succeed, so the refusals
            // above come from the permissions and not from the way the open is run.
            EXPECT_EQ(result, "opened money_v=9");
        }
        EXPECT_EQ(Bytes(file), before);
        EXPECT_FALSE(fs::exists(file.string() + "-journal"));
    }
}

TEST_F(SqlitePreferenceStoreTest, AStoreOfAnotherVersionIsRefusedNamingBothVersions) {
    struct Case {
        const char* name;
        const char* sql;
        std::vector<std::string> expected;
    };
    // Shared by both cases, so that they differ in user_version alone. The version statement of
    // each case is appended to it.
    const std::string table =
        "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value ANY NOT NULL) STRICT; "
        "INSERT INTO prefs VALUES('money_v', 9); ";
    // The reader knows version 1, so 99 is too new and 0 too old. SQLite also reports 0 for a
    // database whose user_version was never set.
    const std::vector<Case> cases = {
        {"newer",
         "PRAGMA user_version=99;",
         {"newer version of the game", "store version 99", "reads version 1"}},
        {"older", "PRAGMA user_version=0;", {"store version 0 is older", "reads version 1"}},
    };
    for (const auto& c : cases) {
        for (const Mode mode : {Mode::ReadWriteCreate, Mode::ReadOnly}) {
            SCOPED_TRACE(std::string(c.name) + (mode == Mode::ReadOnly ? " read-only" : ""));
            const fs::path file = dir_ / (std::string(c.name) + ".sqlite3");
            MakeDatabase(file, (table + c.sql).c_str());
            const auto before = Bytes(file);
            const std::string result = TryOpen(file, mode);
            EXPECT_NE(result.find(file.string()), std::string::npos) << result;
            for (const auto& text : c.expected) {
                EXPECT_NE(result.find(text), std::string::npos) << result;
            }
            EXPECT_EQ(Bytes(file), before);
            // The next mode builds the same file again, and its CREATE TABLE would fail if the
            // table were still there.
            fs::remove(file);
        }
    }
}

// The files a writer killed mid-write leaves: the store with part of an uncommitted write in
// it, and the journal that holds what those pages were. Committed: money_v = 150.
fs::path MakeInterruptedWrite(const fs::path& dir) {
    // The write is staged from a separate live store, so the crashed copy has its own folder and
    // the live file remains for the size comparison.
    const fs::path live = dir / "live" / "prefs.sqlite3";
    SqlitePreferenceStore::Open(live)->SetInt("money_v", 150);
    const fs::path crashed = dir / "crashed" / "prefs.sqlite3";
    fs::create_directories(crashed.parent_path());
    testing_support::CopyInterruptedWrite(live, crashed);
    // The larger size shows that uncommitted pages are in the database file, so opening it has
    // something to undo. EXPECT is used because ASSERT cannot return from a function with a
    // result.
    EXPECT_GT(fs::file_size(crashed), fs::file_size(live)) << "the write reached the file";
    return crashed;
}

TEST_F(SqlitePreferenceStoreTest, AnInterruptedWriteIsRolledBackBeforeAReadOnlyExport) {
    for (const Mode mode : {Mode::ReadOnly, Mode::ReadWriteCreate}) {
        SCOPED_TRACE(mode == Mode::ReadOnly ? "read-only" : "read-write");
        // Each mode gets its own copy, because the first successful open rolls the write back and
        // removes the journal.
        const fs::path file =
            MakeInterruptedWrite(dir_ / (mode == Mode::ReadOnly ? "read-only" : "read-write"));
        // Without the journal there would be nothing to roll back, and the checks below would
        // prove nothing about recovery.
        ASSERT_TRUE(fs::exists(file.string() + "-journal"));
        // Even the read-only mode has to change the file here: until the journal is played back,
        // the pages are a mix of old and unfinished content.
        auto store = SqlitePreferenceStore::Open(file, mode);
        EXPECT_EQ(store->GetInt("money_v", -1), 150) << "the last committed state";
        EXPECT_FALSE(store->HasKey("k1"));
        EXPECT_FALSE(fs::exists(file.string() + "-journal"));
    }
}

TEST_F(SqlitePreferenceStoreTest, AnInterruptedWriteThisUserCannotRollBackIsExplained) {
    const fs::path file = MakeInterruptedWrite(dir_.Path());
    const std::string journal = file.string() + "-journal";
    // With 0755 other users can enter the folders and read, but can neither create nor delete
    // entries there, so the leftover journal can be seen and not cleared.
    for (const fs::path& path : {file.parent_path(), dir_.Path()}) {
        fs::permissions(path, fs::perms(0755));
    }
    // Both files matter: the journal holds the former content of the overwritten pages, so losing
    // it would make the committed state unrecoverable.
    const auto before = Bytes(file);
    const auto journalBefore = Bytes(journal);
    for (const Mode mode : {Mode::ReadOnly, Mode::ReadWriteCreate}) {
        SCOPED_TRACE(mode == Mode::ReadOnly ? "read-only" : "read-write");
        const std::string result = RunUnprivileged([&] { return TryOpen(file, mode); });
        for (const std::string& text : {"cannot open preference store '" + file.string() + "'",
                                        std::string("unfinished write ('prefs.sqlite3-journal'"),
                                        "cannot write to '" + file.parent_path().string() + "'",
                                        std::string("Start the game once")}) {
            EXPECT_NE(result.find(text), std::string::npos) << result;
        }
    }
    EXPECT_EQ(Bytes(file), before);
    EXPECT_EQ(Bytes(journal), journalBefore);
}
}  // namespace

namespace {
// Both stores keep a batch whole: committed together, or dropped together on an error.
void WriteBatches(engine::PreferenceStore& store) {
    {
        // The inner batch commits first, yet its write belongs with the outer one: a_v and a_h
        // must both be there once the outer batch has committed.
        engine::PreferenceStore::Batch outer(store);
        store.SetInt("a_v", 1);
        {
            engine::PreferenceStore::Batch inner(store);
            store.SetString("a_h", "x");
            inner.Commit();
        }
        outer.Commit();
    }
    // The exception destroys the batch before Commit is reached, so both the changed a_v and the
    // new b_v must be dropped.
    try {
        engine::PreferenceStore::Batch batch(store);
        store.SetInt("a_v", 2);
        store.SetString("b_v", "new");
        throw std::runtime_error("the hash write failed");
    } catch (const std::runtime_error&) {
    }
}

// Reading a_v as 1 and not 2 shows that the failed batch's overwrite was undone, and the missing
// b_v that its insertion was.
void ExpectFirstBatchOnly(const engine::PreferenceStore& store) {
    EXPECT_EQ(store.GetInt("a_v", 0), 1);
    EXPECT_EQ(store.GetString("a_h", ""), "x");
    EXPECT_FALSE(store.HasKey("b_v"));
}
}  // namespace

TEST_F(SqlitePreferenceStoreTest, BatchesCommitWholeOrNotAtAll) {
    const fs::path file = dir_ / "prefs.sqlite3";
    {
        const auto store = SqlitePreferenceStore::Open(file);
        WriteBatches(*store);
        // The connection stays open after the failed batch: what it writes next is on disk at
        // once, with nothing of the batch.
        store->SetInt("c_v", 3);
        // Another connection sees committed data only. Had the failed batch left its transaction
        // open, c_v would be invisible here even though the writer itself could read it.
        const auto reader =
            SqlitePreferenceStore::Open(file, SqlitePreferenceStore::Mode::ReadOnly);
        ExpectFirstBatchOnly(*reader);
        EXPECT_EQ(reader->GetInt("c_v", 0), 3);
    }
    ExpectFirstBatchOnly(*SqlitePreferenceStore::Open(file));

    // The same sequence and checks run on the in-memory store, so a change to batch behaviour has
    // to be made in both.
    engine::MemoryPreferenceStore memory;
    WriteBatches(memory);
    ExpectFirstBatchOnly(memory);
}

namespace {
// Processes that open the same fresh store at once, as games started together do: each one
// makes the store if it finds none, and every one of them must open it.
TEST(SqlitePreferenceStoreRaceTest, ProcessesThatCreateAFreshStoreAtOnceAllOpenIt) {
    const testing_support::ScopedTempDir dir("pq-sqlite-race");
    // Each round uses a new path, since only the first opens of a missing file compete to create
    // it.
    constexpr int Rounds = 5;
    constexpr int Processes = 10;
    int failed = 0;
    std::string firstFailure;
    for (int round = 0; round < Rounds; ++round) {
        const fs::path file = dir / ("round-" + std::to_string(round)) / "prefs.sqlite3";
        // The pipe is a starting gate: nothing is written to it, and the children wait in read
        // until its last write end is closed.
        int go[2];
        ASSERT_EQ(::pipe(go), 0);
        std::vector<pid_t> children;
        std::vector<fs::path> reports;
        for (int i = 0; i < Processes; ++i) {
            // Named before the fork, so parent and child agree on the path. In the child's copy of
            // the list its own report is the last one.
            reports.push_back(dir / ("report-" + std::to_string(round) + "-" + std::to_string(i)));
            const pid_t child = ::fork();
            ASSERT_GE(child, 0);
            // The child closes its inherited write end first; otherwise its own copy would keep
            // the pipe open and its read would never end.
            if (child == 0) {
                ::close(go[1]);
                char byte = 0;
                (void)!::read(go[0], &byte, 1);  // all start at once
                int status = 0;
                try {
                    // Both the open and a first write must succeed while the other processes do
                    // the same.
                    SqlitePreferenceStore::Open(file)->SetInt("k", i);
                } catch (const std::exception& e) {
                    std::ofstream(reports.back()) << e.what();
                    // The child leaves through _exit, so no destructors run in it and the
                    // temporary folder is left to the parent; the exit status and the report are
                    // all it hands back.
                    status = 1;
                }
                ::_exit(status);
            }
            children.push_back(child);
        }
        ::close(go[0]);
        ::close(go[1]);  // the end of the pipe: every child reads it at once
        // Waiting for every child ends the round's race before the store is checked, and leaves no
        // zombie processes.
        for (std::size_t i = 0; i < children.size(); ++i) {
            int status = 0;
            ::waitpid(children[i], &status, 0);
            // A child killed by a signal counts as failed as well, though it may have left no
            // report to quote.
            if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
                ++failed;
                std::ifstream in(reports[i]);
                // Keeps the first line of the first report that has text; later failures are only
                // counted.
                if (firstFailure.empty()) {
                    std::getline(in, firstFailure);
                }
            }
        }
        // Winning the race is not enough: the file the processes made together must also pass the
        // opening checks of a read-only connection.
        EXPECT_NO_THROW(SqlitePreferenceStore::Open(file, Mode::ReadOnly));
    }
    // The total is 5 * 10 = 50 opens, and a single failure among them fails the test.
    EXPECT_EQ(failed, 0) << "of " << Rounds * Processes << " opens; the first: " << firstFailure;
}
}  // namespace
