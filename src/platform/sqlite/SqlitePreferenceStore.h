#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/PreferenceStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace platform {

// Owning handles of a connection and a prepared statement: each is released in one place.
struct SqliteRelease {
    void operator()(sqlite3* db) const noexcept;
    void operator()(sqlite3_stmt* statement) const noexcept;
};
using SqliteDb = std::unique_ptr<sqlite3, SqliteRelease>;
using SqliteStatement = std::unique_ptr<sqlite3_stmt, SqliteRelease>;

// The preference store kept in one SQLite file.
//
// Schema (one table; user_version 1):
//   CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value ANY NOT NULL) STRICT
// A value is stored as an INTEGER or a TEXT; STRICT with ANY keeps the type it was written with,
// so a key holding the other type reads as the default. Journal mode DELETE keeps the store one
// file; with synchronous=FULL every write is committed and on disk before it returns.
class SqlitePreferenceStore final : public engine::PreferenceStore {
public:
    enum class Mode {
        ReadWriteCreate,  // creates the file (and its folders) when absent
        ReadOnly,         // the file must exist; writes fail
    };

    // Opens the store, or throws std::runtime_error naming the file when it cannot be opened,
    // is not a database, is damaged, holds tables of something else or carries another store
    // version than this game's. Such a file is never written to. ReadWriteCreate also refuses
    // a store this user cannot write, so no later write can fail on that account. A journal
    // left by a writer killed mid-write is rolled back first, in both modes, so a read sees the
    // last committed state; where it cannot be, the error says what to do.
    static std::unique_ptr<SqlitePreferenceStore> Open(const std::filesystem::path& file,
                                                       Mode mode = Mode::ReadWriteCreate);

    ~SqlitePreferenceStore() override;
    SqlitePreferenceStore(const SqlitePreferenceStore&) = delete;
    SqlitePreferenceStore& operator=(const SqlitePreferenceStore&) = delete;

    bool HasKey(const std::string& key) const override;
    std::int32_t GetInt(const std::string& key, std::int32_t defaultValue) const override;
    std::string GetString(const std::string& key, const std::string& defaultValue) const override;
    void SetInt(const std::string& key, std::int32_t value) override;
    void SetString(const std::string& key, const std::string& value) override;
    void DeleteKey(const std::string& key) override;
    // Every write is already durable; nothing is pending.
    void Save() override {}
    // One transaction: the writes of a batch are committed (and synced) together.
    void BeginBatch() override;
    void CommitBatch() override;
    void RollbackBatch() noexcept override;

    std::string Location() const override { return file_.string(); }
    const std::filesystem::path& File() const { return file_; }

private:
    SqlitePreferenceStore(std::filesystem::path file, SqliteDb db);

    void Prepare();
    // Throws engine::PreferenceStoreError naming the file, with SQLite's latest error (or the
    // one given) and its cause.
    [[noreturn]] void Fail(const std::string& what) const;
    [[noreturn]] void FailWith(const std::string& what, int code, const std::string& message) const;
    // Runs the lookup of `key`; true when a row is there (its value is column 0 of select_).
    bool SelectRow(const std::string& key) const;
    // Runs a prepared write to completion and resets it.
    void RunWrite(sqlite3_stmt* statement, const char* what);

    std::filesystem::path file_;
    SqliteDb db_;  // before the statements: they are finalized first
    int batchDepth_ = 0;
    SqliteStatement select_;
    SqliteStatement upsert_;
    SqliteStatement delete_;
};

}  // namespace platform
