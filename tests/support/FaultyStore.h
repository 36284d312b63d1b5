#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/PreferenceStore.h"

namespace testing_support {

// Passes everything to another store (a memory store, the game's SQLite file) but fails the
// write of one key while armed, as a full disk or a killed process would in the middle of a
// group of writes. It counts the transactions it commits and the writes made outside one.
class FaultyStore final : public engine::PreferenceStore {
public:
    FaultyStore() : FaultyStore(std::make_unique<engine::MemoryPreferenceStore>()) {}
    explicit FaultyStore(std::unique_ptr<engine::PreferenceStore> inner)
        : owned_(std::move(inner)), inner_(*owned_) {}
    // Over a store the caller keeps.
    explicit FaultyStore(engine::PreferenceStore& inner) : inner_(inner) {}

    bool HasKey(const std::string& key) const override { return inner_.HasKey(key); }
    std::int32_t GetInt(const std::string& key, std::int32_t def) const override {
        return inner_.GetInt(key, def);
    }
    std::string GetString(const std::string& key, const std::string& def) const override {
        return inner_.GetString(key, def);
    }
    Kind KindOf(const std::string& key) const override { return inner_.KindOf(key); }
    std::string Location() const override { return inner_.Location(); }
    void SetInt(const std::string& key, std::int32_t value) override {
        Write(key);
        inner_.SetInt(key, value);
    }
    void SetString(const std::string& key, const std::string& value) override {
        Write(key);
        inner_.SetString(key, value);
    }
    void DeleteKey(const std::string& key) override {
        Write(key);
        inner_.DeleteKey(key);
    }
    void Save() override { inner_.Save(); }
    void BeginBatch() override {
        inner_.BeginBatch();
        ++depth_;
    }
    void CommitBatch() override {
        inner_.CommitBatch();
        if (depth_ > 0 && --depth_ == 0) {
            ++commits;
        }
    }
    void RollbackBatch() noexcept override {
        depth_ = 0;
        inner_.RollbackBatch();
    }

    engine::PreferenceStore& Inner() { return inner_; }

    // The key whose writes fail while armed.
    std::string failingKey;
    bool armed = true;
    // Transactions committed, and writes made outside any.
    int commits = 0;
    int loneWrites = 0;

private:
    void Write(const std::string& key) {
        if (armed && !failingKey.empty() && key == failingKey) {
            throw engine::PreferenceStoreError(engine::PreferenceStoreError::Cause::DiskFull,
                                               "disk full writing " + key);
        }
        if (depth_ == 0) {
            ++loneWrites;
        }
    }

    std::unique_ptr<engine::PreferenceStore> owned_;
    engine::PreferenceStore& inner_;
    int depth_ = 0;
};

}  // namespace testing_support
