#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "engine/PreferenceStore.h"

namespace platform::web {

// Where the store's text is kept: the browser's localStorage, or a test's map. One key holds
// one text; a write replaces it whole or, failing (the storage is full or refused), throws
// std::runtime_error and leaves it as it was.
class TextStorage {
public:
    virtual ~TextStorage() = default;
    virtual std::optional<std::string> Read(const std::string& key) const = 0;
    virtual void Write(const std::string& key, const std::string& text) = 0;
    // Where the texts live, for messages.
    virtual std::string Describe() const = 0;
};

// window.localStorage. Throws std::runtime_error when the page may not use it (storage turned
// off, a private window that refuses it).
std::unique_ptr<TextStorage> OpenLocalStorage();

// The preference store in the browser: every value under one storage key, as one JSON object
// of whole numbers and texts. Every write stores the whole object at once, and a batch stores
// it once at its commit, so an outcome (a right answer's progress and coins) is kept whole or
// not at all, whatever happens to the tab. Bad data is treated as the SQLite store treats it:
// a value that is neither a 32-bit whole number nor a text reads as the default and says so
// through KindOf (the protected values then log it and reset it); a stored text that is not
// such an object at all is logged, kept aside under "<key>.damaged", and the store starts
// empty. Nothing here crashes on what the storage holds.
class WebPreferenceStore final : public engine::PreferenceStore {
public:
    static constexpr const char* DefaultKey = "picquiz.prefs";

    static std::unique_ptr<WebPreferenceStore> Open(std::unique_ptr<TextStorage> storage,
                                                    std::string key = DefaultKey);

    bool HasKey(const std::string& key) const override;
    std::int32_t GetInt(const std::string& key, std::int32_t defaultValue) const override;
    std::string GetString(const std::string& key, const std::string& defaultValue) const override;
    void SetInt(const std::string& key, std::int32_t value) override;
    void SetString(const std::string& key, const std::string& value) override;
    void DeleteKey(const std::string& key) override;
    // Every write is already stored.
    void Save() override {}
    Kind KindOf(const std::string& key) const override;
    std::string Location() const override;

    void BeginBatch() override;
    void CommitBatch() override;
    void RollbackBatch() noexcept override;

private:
    // A value of another kind, kept as its JSON text until it is written over.
    struct Other {
        std::string json;
        friend bool operator==(const Other&, const Other&) = default;
    };
    using Value = std::variant<std::int32_t, std::string, Other>;

    WebPreferenceStore(std::unique_ptr<TextStorage> storage, std::string key);
    void Load();
    // Stores the values, unless inside a batch; a failed store puts back what was stored.
    void Changed(std::map<std::string, Value> before);
    void Store() const;

    std::unique_ptr<TextStorage> storage_;
    std::string key_;
    std::map<std::string, Value> values_;
    std::map<std::string, Value> beforeBatch_;
    int batchDepth_ = 0;
};

}  // namespace platform::web
