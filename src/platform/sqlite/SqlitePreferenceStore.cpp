#include "platform/sqlite/SqlitePreferenceStore.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <limits>
#include <stdexcept>
#include <system_error>
#include <utility>
#include <vector>

namespace platform {
namespace fs = std::filesystem;

namespace {
constexpr int SchemaVersion = 1;
constexpr const char* CreateSchema =
    "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value ANY NOT NULL) STRICT";

using DbPtr = SqliteDb;
using StatementPtr = SqliteStatement;

// Leaves a shared prepared statement ready for its next use, whatever happened.
class ResetOnExit {
public:
    explicit ResetOnExit(sqlite3_stmt* statement) : statement_(statement) {}
    ~ResetOnExit() {
        sqlite3_reset(statement_);
        sqlite3_clear_bindings(statement_);
    }
    ResetOnExit(const ResetOnExit&) = delete;
    ResetOnExit& operator=(const ResetOnExit&) = delete;

private:
    sqlite3_stmt* statement_;
};

[[noreturn]] void Refuse(const fs::path& file, const std::string& why) {
    throw std::runtime_error("cannot open preference store '" + file.string() + "': " + why);
}

std::string ErrorText(sqlite3* db, int rc) {
    return db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
}

// Prepares a statement of the opening checks; a failure here means the file is no database
// we can read.
StatementPtr PrepareOrRefuse(sqlite3* db, const fs::path& file, const char* sql) {
    sqlite3_stmt* statement = nullptr;
    const int rc = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    if (rc != SQLITE_OK) {
        Refuse(file, ErrorText(db, rc));
    }
    return StatementPtr(statement);
}

std::string ColumnText(sqlite3_stmt* statement, int column) {
    const auto* text = sqlite3_column_text(statement, column);
    if (!text) {
        return {};
    }
    return std::string(reinterpret_cast<const char*>(text),
                       static_cast<std::size_t>(sqlite3_column_bytes(statement, column)));
}

// Reads every row of a check statement as texts, refusing the file on any error.
std::vector<std::vector<std::string>> Rows(sqlite3* db, const fs::path& file, const char* sql) {
    const auto statement = PrepareOrRefuse(db, file, sql);
    std::vector<std::vector<std::string>> rows;
    for (;;) {
        const int rc = sqlite3_step(statement.get());
        if (rc == SQLITE_DONE) {
            return rows;
        }
        if (rc != SQLITE_ROW) {
            Refuse(file, ErrorText(db, rc));
        }
        std::vector<std::string> row;
        for (int column = 0; column < sqlite3_column_count(statement.get()); ++column) {
            row.push_back(ColumnText(statement.get(), column));
        }
        rows.push_back(std::move(row));
    }
}

void Execute(sqlite3* db, const fs::path& file, const char* sql) {
    char* message = nullptr;
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &message);
    if (rc != SQLITE_OK) {
        std::string why = message ? message : sqlite3_errstr(rc);
        sqlite3_free(message);
        Refuse(file, why);
    }
}

bool EqualsNoCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() &&
           sqlite3_strnicmp(a.c_str(), b.c_str(), static_cast<int>(a.size())) == 0;
}

// True when the file holds our one table, exactly as CreateSchema makes it.
bool HasOurShape(sqlite3* db, const fs::path& file) {
    // table_info: cid, name, type, notnull, dflt_value, pk
    const auto columns = Rows(db, file, "PRAGMA main.table_info(prefs)");
    if (columns.size() != 2) {
        return false;
    }
    const auto matches = [](const std::vector<std::string>& column, const char* name,
                            const char* type, const char* pk) {
        return column.size() >= 6 && column[1] == name && EqualsNoCase(column[2], type) &&
               column[3] == "1" && column[4].empty() && column[5] == pk;
    };
    if (!matches(columns[0], "key", "TEXT", "1") || !matches(columns[1], "value", "ANY", "0")) {
        return false;
    }
    // table_list: schema, name, type, ncol, wr, strict
    const auto tables = Rows(db, file, "PRAGMA main.table_list(prefs)");
    return tables.size() == 1 && tables[0].size() >= 6 && tables[0][5] == "1";
}

DbPtr Connect(const fs::path& file, int flags) {
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(file.string().c_str(), &raw, flags, nullptr);
    DbPtr db(raw);
    if (rc != SQLITE_OK) {
        Refuse(file, ErrorText(raw, rc));
    }
    sqlite3_extended_result_codes(db.get(), 1);
    sqlite3_busy_timeout(db.get(), 5000);
    sqlite3_db_config(db.get(), SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    return db;
}

// The first read takes the file's shared lock, and with it rolls back a journal that a killed
// writer left behind; the result code says whether that worked.
int FirstRead(sqlite3* db) {
    return sqlite3_exec(db, "SELECT count(*) FROM main.sqlite_schema", nullptr, nullptr, nullptr);
}

std::string UnfinishedWrite(const fs::path& file, const std::string& why) {
    const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    return "it holds an unfinished write ('" + file.filename().string() +
           "-journal', left by a game stopped while saving) that must be rolled back before "
           "the last saved state can be read, and this user cannot write to '" +
           folder.string() + "' (" + why +
           "). Start the game once, or run this again as a user who may write there";
}

// Rolls back the journal of an interrupted write through a connection that may write.
void RollBackInterruptedWrite(const fs::path& file) {
    const DbPtr db = Connect(file, SQLITE_OPEN_READWRITE);
    const int rc = FirstRead(db.get());
    if (rc != SQLITE_OK) {
        Refuse(file, UnfinishedWrite(file, ErrorText(db.get(), rc)));
    }
}

// The game keeps its store in rollback-journal mode; a file some other program switched to
// write-ahead-log mode says so in byte 19 of its header, which is what SQLite goes by.
bool InWriteAheadLogMode(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    char header[20] = {};
    return in.read(header, sizeof header) &&
           std::memcmp(header, "SQLite format 3", sizeof "SQLite format 3") == 0 && header[19] == 2;
}

// A read-only connection to such a file creates its "-wal" and "-shm" files when they are
// missing and, being read-only, cannot remove them again: reading would change the folder.
void RefuseWriteAheadLogWithoutItsFiles(const fs::path& file) {
    const std::string wal = file.string() + "-wal";
    const std::string shm = file.string() + "-shm";
    std::error_code ec;
    if (InWriteAheadLogMode(file) && !(fs::exists(wal, ec) && fs::exists(shm, ec))) {
        Refuse(file,
               "another program switched it to write-ahead-log mode, and reading it without "
               "writing would leave '" +
                   fs::path(wal).filename().string() + "' and '" +
                   fs::path(shm).filename().string() +
                   "' beside it. Start the game once (it switches the store back), then run "
                   "this again");
    }
}

int UserVersion(sqlite3* db, const fs::path& file) {
    const auto rows = Rows(db, file, "PRAGMA main.user_version");
    if (rows.empty() || rows[0].empty()) {
        Refuse(file, "its store version cannot be read");
    }
    return std::atoi(rows[0][0].c_str());
}

// A write that touches the file and its journal, rolled back: it fails exactly where a real
// write would (a read-only file, a folder where the journal cannot be made) and leaves nothing.
void ProveWritable(sqlite3* db, const fs::path& file, int version) {
    const std::string probe =
        "BEGIN IMMEDIATE; PRAGMA main.user_version=" + std::to_string(version) + ";";
    char* message = nullptr;
    const int rc = sqlite3_exec(db, probe.c_str(), nullptr, nullptr, &message);
    const std::string why = message ? message : sqlite3_errstr(rc);
    sqlite3_free(message);
    if (!sqlite3_get_autocommit(db)) {
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    if (rc != SQLITE_OK) {
        Refuse(file, "it cannot be written (" + why +
                         "), so the game could not save progress; check that this user may "
                         "write the file and its folder");
    }
}

// True when the file holds no store yet; throws, leaving the file as it is, when it holds
// tables of something else or a store of another version than this game's.
bool IsEmptyOrOurs(sqlite3* db, const fs::path& file) {
    const auto objects = Rows(db, file,
                              "SELECT type, name FROM main.sqlite_schema "
                              "WHERE substr(name, 1, 7) <> 'sqlite_'");
    if (!objects.empty() && (objects.size() != 1 || objects[0][0] != "table" ||
                             objects[0][1] != "prefs" || !HasOurShape(db, file))) {
        Refuse(file, "the database holds tables of something else");
    }
    const int version = UserVersion(db, file);
    if (version > SchemaVersion) {
        Refuse(file, "it was written by a newer version of the game (store version " +
                         std::to_string(version) + ", this game reads version " +
                         std::to_string(SchemaVersion) + "); update the game");
    }
    if (!objects.empty() && version < SchemaVersion) {
        // No older layout was ever released; whatever wrote this, rewriting it could lose data.
        Refuse(file, "its store version " + std::to_string(version) +
                         " is older than any this game knows (this game reads version " +
                         std::to_string(SchemaVersion) + ")");
    }
    return objects.empty();
}

// Makes the schema of a fresh store. Another process may have made it since the file was found
// empty (two games started at once): the check runs again inside the write lock, and a store
// made meanwhile is taken as it is once it proves to be ours.
void CreateSchemaIfStillEmpty(sqlite3* db, const fs::path& file) {
    Execute(db, file, "BEGIN IMMEDIATE");
    try {
        if (IsEmptyOrOurs(db, file)) {
            const std::string create = std::string(CreateSchema) +
                                       "; PRAGMA user_version=" + std::to_string(SchemaVersion);
            Execute(db, file, create.c_str());
        }
        Execute(db, file, "COMMIT");
    } catch (...) {
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}
}  // namespace

std::unique_ptr<SqlitePreferenceStore> SqlitePreferenceStore::Open(const fs::path& file,
                                                                   Mode mode) {
    std::error_code ec;
    const bool exists = fs::exists(file, ec);
    if (ec) {
        Refuse(file, ec.message());
    }
    if (exists && !fs::is_regular_file(file, ec)) {
        Refuse(file, "not a regular file");
    }
    if (!exists && mode == Mode::ReadOnly) {
        Refuse(file, "the file does not exist");
    }
    if (!exists && file.has_parent_path()) {
        fs::create_directories(file.parent_path(), ec);
        if (ec) {
            Refuse(file, "cannot create its folder: " + ec.message());
        }
    }

    if (mode == Mode::ReadOnly) {
        RefuseWriteAheadLogWithoutItsFiles(file);
    }

    const int flags =
        mode == Mode::ReadOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    DbPtr db = Connect(file, flags);
    int rc = FirstRead(db.get());
    if (rc == SQLITE_READONLY_ROLLBACK && mode == Mode::ReadOnly) {
        // A writer was killed mid-write. The last committed state is the file with the journal
        // rolled back, as the game's next start would do; a read-only connection cannot.
        db.reset();
        RollBackInterruptedWrite(file);
        db = Connect(file, SQLITE_OPEN_READONLY);
        rc = FirstRead(db.get());
    }
    if (rc == SQLITE_READONLY_ROLLBACK) {
        Refuse(file, UnfinishedWrite(file, ErrorText(db.get(), rc)));
    }
    if (rc != SQLITE_OK) {
        Refuse(file, ErrorText(db.get(), rc));
    }

    // Nothing is written before the file has proved to be an intact store of ours (or empty).
    // The full check, not quick_check: that one does not compare the key index with the rows,
    // and through an index that misses rows every lookup misses them and every write of such
    // a key adds a row the next read cannot find. A store is a few dozen rows; it costs nothing.
    const auto check = Rows(db.get(), file, "PRAGMA main.integrity_check(1)");
    if (check.empty() || check[0].empty() || check[0][0] != "ok") {
        std::string detail = check.empty() || check[0].empty() ? "no result" : check[0][0];
        std::replace(detail.begin(), detail.end(), '\n', ' ');
        Refuse(file, "the database is damaged (" + detail + ")");
    }
    const bool empty = IsEmptyOrOurs(db.get(), file);
    if (mode == Mode::ReadOnly) {
        if (empty) {
            // An empty database is an empty store; a temporary table answers its reads.
            Execute(db.get(), file,
                    "CREATE TEMP TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value ANY NOT NULL) "
                    "STRICT");
        }
    } else {
        // Every later write would fail on a store that cannot be written, and progress would be
        // lost while the game plays on: refuse it now.
        ProveWritable(db.get(), file, UserVersion(db.get(), file));
        Execute(db.get(), file, "PRAGMA journal_mode=DELETE");
        Execute(db.get(), file, "PRAGMA synchronous=FULL");
        if (empty) {
            CreateSchemaIfStillEmpty(db.get(), file);
        }
    }

    std::unique_ptr<SqlitePreferenceStore> store(new SqlitePreferenceStore(file, std::move(db)));
    store->Prepare();
    return store;
}

void SqliteRelease::operator()(sqlite3* db) const noexcept {
    sqlite3_close_v2(db);
}

void SqliteRelease::operator()(sqlite3_stmt* statement) const noexcept {
    sqlite3_finalize(statement);
}

SqlitePreferenceStore::SqlitePreferenceStore(fs::path file, SqliteDb db)
    : file_(std::move(file)), db_(std::move(db)) {}

SqlitePreferenceStore::~SqlitePreferenceStore() = default;

void SqlitePreferenceStore::Prepare() {
    const auto prepare = [this](const char* sql, SqliteStatement* statement) {
        sqlite3_stmt* prepared = nullptr;
        const int rc =
            sqlite3_prepare_v3(db_.get(), sql, -1, SQLITE_PREPARE_PERSISTENT, &prepared, nullptr);
        statement->reset(prepared);
        if (rc != SQLITE_OK) {
            Refuse(file_, ErrorText(db_.get(), rc));
        }
    };
    prepare("SELECT value FROM prefs WHERE key = ?1", &select_);
    prepare(
        "INSERT INTO prefs(key, value) VALUES(?1, ?2) "
        "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
        &upsert_);
    prepare("DELETE FROM prefs WHERE key = ?1", &delete_);
}

void SqlitePreferenceStore::Fail(const std::string& what) const {
    FailWith(what, sqlite3_extended_errcode(db_.get()), sqlite3_errmsg(db_.get()));
}

void SqlitePreferenceStore::FailWith(const std::string& what, int code,
                                     const std::string& message) const {
    // SQLite reports a full disk as SQLITE_FULL, also when it finds it writing the journal.
    const auto cause = (code & 0xff) == SQLITE_FULL ? engine::PreferenceStoreError::Cause::DiskFull
                                                    : engine::PreferenceStoreError::Cause::Other;
    throw engine::PreferenceStoreError(
        cause, "preference store '" + file_.string() + "': " + what + ": " + message);
}

namespace {
int BindText(sqlite3_stmt* statement, int index, const std::string& text) {
    return sqlite3_bind_text64(statement, index, text.data(), text.size(), SQLITE_STATIC,
                               SQLITE_UTF8);
}
}  // namespace

bool SqlitePreferenceStore::SelectRow(const std::string& key) const {
    if (BindText(select_.get(), 1, key) != SQLITE_OK) {
        Fail("cannot read '" + key + "'");
    }
    const int rc = sqlite3_step(select_.get());
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
        Fail("cannot read '" + key + "'");
    }
    return rc == SQLITE_ROW;
}

bool SqlitePreferenceStore::HasKey(const std::string& key) const {
    ResetOnExit reset(select_.get());
    return SelectRow(key);
}

std::int32_t SqlitePreferenceStore::GetInt(const std::string& key,
                                           std::int32_t defaultValue) const {
    ResetOnExit reset(select_.get());
    if (!SelectRow(key)) {
        return defaultValue;
    }
    if (sqlite3_column_type(select_.get(), 0) != SQLITE_INTEGER) {
        return defaultValue;
    }
    const sqlite3_int64 value = sqlite3_column_int64(select_.get(), 0);
    // Only written through SetInt, but a file edited by hand may hold anything.
    if (value < std::numeric_limits<std::int32_t>::min() ||
        value > std::numeric_limits<std::int32_t>::max()) {
        return defaultValue;
    }
    return static_cast<std::int32_t>(value);
}

std::string SqlitePreferenceStore::GetString(const std::string& key,
                                             const std::string& defaultValue) const {
    ResetOnExit reset(select_.get());
    if (!SelectRow(key)) {
        return defaultValue;
    }
    if (sqlite3_column_type(select_.get(), 0) != SQLITE_TEXT) {
        return defaultValue;
    }
    return ColumnText(select_.get(), 0);
}

void SqlitePreferenceStore::RunWrite(sqlite3_stmt* statement, const char* what) {
    const int rc = sqlite3_step(statement);
    if (rc != SQLITE_DONE) {
        Fail(what);
    }
}

void SqlitePreferenceStore::SetInt(const std::string& key, std::int32_t value) {
    ResetOnExit reset(upsert_.get());
    if (BindText(upsert_.get(), 1, key) != SQLITE_OK ||
        sqlite3_bind_int(upsert_.get(), 2, value) != SQLITE_OK) {
        Fail("cannot write '" + key + "'");
    }
    RunWrite(upsert_.get(), ("cannot write '" + key + "'").c_str());
}

void SqlitePreferenceStore::SetString(const std::string& key, const std::string& value) {
    ResetOnExit reset(upsert_.get());
    if (BindText(upsert_.get(), 1, key) != SQLITE_OK ||
        BindText(upsert_.get(), 2, value) != SQLITE_OK) {
        Fail("cannot write '" + key + "'");
    }
    RunWrite(upsert_.get(), ("cannot write '" + key + "'").c_str());
}

void SqlitePreferenceStore::DeleteKey(const std::string& key) {
    ResetOnExit reset(delete_.get());
    if (BindText(delete_.get(), 1, key) != SQLITE_OK) {
        Fail("cannot delete '" + key + "'");
    }
    RunWrite(delete_.get(), ("cannot delete '" + key + "'").c_str());
}

void SqlitePreferenceStore::BeginBatch() {
    if (batchDepth_ == 0 &&
        sqlite3_exec(db_.get(), "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
        Fail("cannot begin a batch of writes");
    }
    ++batchDepth_;
}

void SqlitePreferenceStore::CommitBatch() {
    if (batchDepth_ == 0) {
        return;
    }
    if (batchDepth_ == 1 &&
        sqlite3_exec(db_.get(), "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
        // What failed, before the rollback has its say.
        const int code = sqlite3_extended_errcode(db_.get());
        const std::string message = sqlite3_errmsg(db_.get());
        // Nothing of the batch stays: the file keeps what it held before it.
        RollbackBatch();
        FailWith("cannot commit a batch of writes", code, message);
    }
    --batchDepth_;
}

void SqlitePreferenceStore::RollbackBatch() noexcept {
    if (batchDepth_ > 0) {
        batchDepth_ = 0;  // an inner failure undoes the whole batch
        if (!sqlite3_get_autocommit(db_.get())) {
            sqlite3_exec(db_.get(), "ROLLBACK", nullptr, nullptr, nullptr);
        }
    }
}

}  // namespace platform
