#include "support/InterruptedWrite.h"

#include <sqlite3.h>

#include <memory>
#include <stdexcept>
#include <string>

namespace testing_support {

void CopyInterruptedWrite(const std::filesystem::path& live, const std::filesystem::path& copy) {
    sqlite3* raw = nullptr;
    const int opened = sqlite3_open(live.string().c_str(), &raw);
    const std::unique_ptr<sqlite3, decltype(&sqlite3_close)> db(raw, sqlite3_close);
    if (opened != SQLITE_OK) {
        throw std::runtime_error("cannot open " + live.string());
    }
    // A tiny cache makes SQLite spill pages of the open transaction into the file.
    if (sqlite3_exec(db.get(),
                     "PRAGMA cache_size=2; BEGIN; UPDATE prefs SET value = 999; "
                     "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                     "WHERE i < 3000) INSERT INTO prefs SELECT 'k' || i, "
                     "printf('%.200c', 'v') FROM n;",
                     nullptr, nullptr, nullptr) != SQLITE_OK) {
        throw std::runtime_error(std::string("the write failed: ") + sqlite3_errmsg(db.get()));
    }
    // Copied mid-transaction, the two files are what a kill at this moment leaves.
    std::filesystem::copy_file(live, copy);
    std::filesystem::copy_file(live.string() + "-journal", copy.string() + "-journal");
    sqlite3_exec(db.get(), "ROLLBACK", nullptr, nullptr, nullptr);
}

}  // namespace testing_support
