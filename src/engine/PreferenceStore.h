#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>

namespace engine {

// What a store throws when a write cannot be made. The cause tells the player what to do about
// it: a full disk is theirs to clear.
class PreferenceStoreError : public std::runtime_error {
public:
    enum class Cause { DiskFull, Other };

    PreferenceStoreError(Cause cause, const std::string& what)
        : std::runtime_error(what), cause_(cause) {}
    Cause GetCause() const { return cause_; }

private:
    Cause cause_;
};

// The key-value preference store: integers and texts by case-sensitive key.
// Every write is durable before it returns; Save() exists for callers that flush explicitly.
class PreferenceStore {
public:
    virtual ~PreferenceStore() = default;

    virtual bool HasKey(const std::string& key) const = 0;
    // The stored integer, or defaultValue when the key is absent or holds a text.
    virtual std::int32_t GetInt(const std::string& key, std::int32_t defaultValue) const = 0;
    // The stored text, or defaultValue when the key is absent or holds an integer.
    virtual std::string GetString(const std::string& key,
                                  const std::string& defaultValue) const = 0;
    virtual void SetInt(const std::string& key, std::int32_t value) = 0;
    virtual void SetString(const std::string& key, const std::string& value) = 0;
    virtual void DeleteKey(const std::string& key) = 0;
    virtual void Save() = 0;

    // What a key holds. A file edited by hand may hold anything; a reader that must tell a
    // missing value from one of the wrong kind (a protected value) asks this.
    enum class Kind { Absent, Int, Text, Other };
    virtual Kind KindOf(const std::string& key) const;
    // Where the values live, for messages: the file, or "memory".
    virtual std::string Location() const { return "memory"; }

    // A group of writes that reaches the store whole or not at all (a value and its hash).
    // Batches nest; only the outermost one commits. Leaving the scope without Commit(), as an
    // error does, drops every write of the batch.
    class Batch {
    public:
        explicit Batch(PreferenceStore& store) : store_(store) { store_.BeginBatch(); }
        ~Batch() {
            if (!done_) {
                store_.RollbackBatch();
            }
        }
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;
        void Commit() {
            done_ = true;
            store_.CommitBatch();
        }

    private:
        PreferenceStore& store_;
        bool done_ = false;
    };

    // The operations behind Batch; a store that writes every value on its own may keep the
    // defaults, which make a batch only a grouping.
    virtual void BeginBatch() {}
    virtual void CommitBatch() {}
    virtual void RollbackBatch() noexcept {}
};

// A store that lives in memory only: tests and tools.
class MemoryPreferenceStore final : public PreferenceStore {
public:
    using Value = std::variant<std::int32_t, std::string>;

    bool HasKey(const std::string& key) const override { return values_.count(key) != 0; }
    std::int32_t GetInt(const std::string& key, std::int32_t defaultValue) const override;
    std::string GetString(const std::string& key, const std::string& defaultValue) const override;
    void SetInt(const std::string& key, std::int32_t value) override { values_[key] = value; }
    void SetString(const std::string& key, const std::string& value) override {
        values_[key] = value;
    }
    void DeleteKey(const std::string& key) override { values_.erase(key); }
    void Save() override { ++saves_; }
    void BeginBatch() override;
    void CommitBatch() override;
    void RollbackBatch() noexcept override;

    const std::map<std::string, Value>& Values() const { return values_; }
    int SaveCount() const { return saves_; }

private:
    std::map<std::string, Value> values_;
    std::map<std::string, Value> beforeBatch_;  // what a rollback puts back
    int batchDepth_ = 0;
    int saves_ = 0;
};

// The store the game uses (the current context's). A context starts with a memory store; the
// game binary installs the file store before the first scene loads.
class Prefs {
public:
    static PreferenceStore& Store();
    static void Install(std::unique_ptr<PreferenceStore> store);
};

}  // namespace engine
