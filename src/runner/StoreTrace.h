#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <variant>

#include "engine/PreferenceStore.h"

// A preference store that writes every change it commits to a trace file, one JSON line a
// commit, once the commit has returned (and so is durable):
//   {"commit":N,"line":L,"set":{"money_v":205,"money_h":"..."},"deleted":["key"]}
// after a first line {"opened":NS}: when the store was opened, in nanoseconds of the machine's
// monotonic clock (std::chrono::steady_clock), which every process of the machine shares.
// `line` is the script line that was running (0 before the first). The crash test reads it to
// know each state the store went through and which of them a kill may leave (scripts/crash-test).
class TracingPreferenceStore final : public engine::PreferenceStore {
public:
    // Throws std::runtime_error naming the file when it cannot be created.
    TracingPreferenceStore(std::unique_ptr<engine::PreferenceStore> inner,
                           const std::filesystem::path& traceFile);
    ~TracingPreferenceStore() override;
    TracingPreferenceStore(const TracingPreferenceStore&) = delete;
    TracingPreferenceStore& operator=(const TracingPreferenceStore&) = delete;

    void SetScriptLine(long line) { line_ = line; }
    // Why the trace lost a commit (a full disk), or empty: a trace with a hole in it must not
    // pass for whole, so the game ends with an error when this is set. The commit itself stands.
    const std::string& WriteError() const { return writeError_; }

    bool HasKey(const std::string& key) const override { return inner_->HasKey(key); }
    std::int32_t GetInt(const std::string& key, std::int32_t defaultValue) const override {
        return inner_->GetInt(key, defaultValue);
    }
    std::string GetString(const std::string& key, const std::string& defaultValue) const override {
        return inner_->GetString(key, defaultValue);
    }
    void SetInt(const std::string& key, std::int32_t value) override;
    void SetString(const std::string& key, const std::string& value) override;
    void DeleteKey(const std::string& key) override;
    void Save() override { inner_->Save(); }
    Kind KindOf(const std::string& key) const override { return inner_->KindOf(key); }
    std::string Location() const override { return inner_->Location(); }
    void BeginBatch() override;
    void CommitBatch() override;
    void RollbackBatch() noexcept override;

private:
    using Value = std::variant<std::int32_t, std::string>;

    // A write that has reached the inner store: written out at once outside a batch.
    void Record(const std::string& key, std::optional<Value> value);
    void WriteCommit();
    void WriteLine(const nlohmann::json& line);

    std::unique_ptr<engine::PreferenceStore> inner_;
    std::filesystem::path file_;
    std::FILE* out_ = nullptr;
    std::string writeError_;
    std::map<std::string, std::optional<Value>> pending_;  // nullopt: deleted
    int depth_ = 0;
    long commits_ = 0;
    long line_ = 0;
};
