/*
 * Keeps the game's preferences as one JSON object under one localStorage key. Open loads that
 * object into values_, the getters read only this map, and each setter changes the map and then
 * calls Changed, which writes everything back through Store. Inside a batch the writing waits for
 * the outermost CommitBatch. When a write fails, the map returns to its earlier copy and the
 * exception goes on to the caller, so memory and storage stay in step.
 */
#include "platform/web/WebPreferenceStore.h"

#include <emscripten/emscripten.h>

#include <cstdlib>
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <utility>

#include "engine/Log.h"

// clang-format off
EM_JS(int, pq_storage_available, (), {
    try {
        // A real write is tried, since a browser may offer localStorage and still refuse to store,
        // and merely touching it can throw. The probe key is removed again.
        var probe = "picquiz.probe";
        window.localStorage.setItem(probe, probe);
        window.localStorage.removeItem(probe);
        return 1;
    } catch (e) {
        return 0;
    }
});

// A copy of the stored text on the wasm heap (the caller frees it), or 0 when there is none.
EM_JS(char*, pq_storage_read, (const char* keyText), {
    var text = null;
    try { text = window.localStorage.getItem(UTF8ToString(keyText)); } catch (e) { text = null; }
    return text === null ? 0 : allocateUTF8(text);
});

// A JavaScript exception, such as a full quota, ends here as 0; LocalStorage::Write turns that
// into a C++ exception.
EM_JS(int, pq_storage_write, (const char* keyText, const char* valueText), {
    try {
        window.localStorage.setItem(UTF8ToString(keyText), UTF8ToString(valueText));
        return 1;
    } catch (e) {
        return 0;
    }
});
// clang-format on

namespace platform::web {
namespace {
class LocalStorage final : public TextStorage {
public:
    // Only a missing key gives none; a stored empty text comes back as an empty string. The heap
    // copy made by pq_storage_read is freed here.
    std::optional<std::string> Read(const std::string& key) const override {
        char* text = pq_storage_read(key.c_str());
        if (!text) {
            return std::nullopt;
        }
        std::string copy(text);
        std::free(text);
        return copy;
    }
    void Write(const std::string& key, const std::string& text) override {
        if (pq_storage_write(key.c_str(), text.c_str()) == 0) {
            throw std::runtime_error("the browser's storage refused to keep '" + key +
                                     "' (it may be full)");
        }
    }
    std::string Describe() const override { return "the browser's storage"; }
};
}  // namespace

std::unique_ptr<TextStorage> OpenLocalStorage() {
    if (pq_storage_available() == 0) {
        throw std::runtime_error(
            "this browser does not let the page keep data (its storage is turned off), so the "
            "game could not save progress");
    }
    return std::make_unique<LocalStorage>();
}

// The store is loaded before anyone sees it, so no setter can write an empty map over values not
// yet read.
std::unique_ptr<WebPreferenceStore> WebPreferenceStore::Open(std::unique_ptr<TextStorage> storage,
                                                             std::string key) {
    if (!storage) {
        throw std::invalid_argument("WebPreferenceStore needs a storage");
    }
    // The constructor is private, out of std::make_unique's reach.
    std::unique_ptr<WebPreferenceStore> store(
        new WebPreferenceStore(std::move(storage), std::move(key)));
    store->Load();
    return store;
}

WebPreferenceStore::WebPreferenceStore(std::unique_ptr<TextStorage> storage, std::string key)
    : storage_(std::move(storage)), key_(std::move(key)) {}

// For messages, such as "picquiz.prefs in the browser's storage".
std::string WebPreferenceStore::Location() const {
    return key_ + " in " + storage_->Describe();
}

void WebPreferenceStore::Load() {
    const std::optional<std::string> text = storage_->Read(key_);
    if (!text) {
        return;
    }
    // With exceptions off, broken JSON parses to a discarded value, which is not an object either,
    // so it takes the same branch as valid JSON of another shape, such as [1].
    nlohmann::json parsed = nlohmann::json::parse(*text, nullptr, false);
    if (!parsed.is_object()) {
        // Whatever wrote this, it is no store of ours: it is kept aside, never written over.
        const std::string aside = key_ + ".damaged";
        engine::Debug::Log("[WebPrefs] " + Location() +
                           " does not hold the game's saved values (not a JSON object): it is "
                           "kept as " +
                           aside + " and the game starts afresh");
        // A failure to keep the copy is logged and goes no further, so the game can still start.
        try {
            storage_->Write(aside, *text);
        } catch (const std::exception& e) {
            engine::Debug::Log(std::string("[WebPrefs] cannot keep it aside: ") + e.what());
        }
        return;
    }
    for (const auto& [key, value] : parsed.items()) {
        if (value.is_number_integer() &&
            value.get<std::int64_t>() >= std::numeric_limits<std::int32_t>::min() &&
            value.get<std::int64_t>() <= std::numeric_limits<std::int32_t>::max()) {
            values_[key] = static_cast<std::int32_t>(value.get<std::int64_t>());
        } else if (value.is_string()) {
            values_[key] = value.get<std::string>();
        } else {
            // What fits neither kind, such as 1.5, true or 3000000000, stays as JSON text, so that
            // the next Store writes it back rather than dropping it.
            values_[key] = Other{value.dump()};
        }
    }
}

void WebPreferenceStore::Store() const {
    nlohmann::json object = nlohmann::json::object();
    for (const auto& [key, value] : values_) {
        if (const auto* number = std::get_if<std::int32_t>(&value)) {
            object[key] = *number;
        } else if (const auto* text = std::get_if<std::string>(&value)) {
            object[key] = *text;
        } else {
            object[key] = nlohmann::json::parse(std::get<Other>(value).json, nullptr, false);
        }
    }
    // Bytes that are not valid UTF-8 are replaced in the output; by default dump would throw on
    // them and fail the whole write. The -1 keeps the JSON on one line.
    storage_->Write(key_, object.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

// `before` is the map as it was ahead of the caller's change. In a batch it is discarded, because
// beforeBatch_ already holds the state to return to.
void WebPreferenceStore::Changed(std::map<std::string, Value> before) {
    if (batchDepth_ > 0) {
        return;
    }
    try {
        Store();
    } catch (...) {
        values_ = std::move(before);
        throw;
    }
}

bool WebPreferenceStore::HasKey(const std::string& key) const {
    return values_.count(key) != 0;
}

// Nothing is converted: a key holding the text "5" gives `defaultValue`, just as a missing key
// does.
std::int32_t WebPreferenceStore::GetInt(const std::string& key, std::int32_t defaultValue) const {
    const auto it = values_.find(key);
    const auto* number = it == values_.end() ? nullptr : std::get_if<std::int32_t>(&it->second);
    return number ? *number : defaultValue;
}

std::string WebPreferenceStore::GetString(const std::string& key,
                                          const std::string& defaultValue) const {
    const auto it = values_.find(key);
    const auto* text = it == values_.end() ? nullptr : std::get_if<std::string>(&it->second);
    return text ? *text : defaultValue;
}

engine::PreferenceStore::Kind WebPreferenceStore::KindOf(const std::string& key) const {
    const auto it = values_.find(key);
    if (it == values_.end()) {
        return Kind::Absent;
    }
    if (std::holds_alternative<std::int32_t>(it->second)) {
        return Kind::Int;
    }
    return std::holds_alternative<std::string>(it->second) ? Kind::Text : Kind::Other;
}

// The whole map is copied before the change, as Changed may need to put it back.
void WebPreferenceStore::SetInt(const std::string& key, std::int32_t value) {
    auto before = values_;
    values_[key] = value;
    Changed(std::move(before));
}

void WebPreferenceStore::SetString(const std::string& key, const std::string& value) {
    auto before = values_;
    values_[key] = value;
    Changed(std::move(before));
}

void WebPreferenceStore::DeleteKey(const std::string& key) {
    auto before = values_;
    // Deleting an absent key changes nothing, so the storage is not written.
    if (values_.erase(key) != 0) {
        Changed(std::move(before));
    }
}

// Batches nest by counting, and only the outermost one takes the snapshot, so a rollback at any
// depth returns to the state before the first BeginBatch.
void WebPreferenceStore::BeginBatch() {
    if (batchDepth_++ == 0) {
        beforeBatch_ = values_;
    }
}

// At depth 2 a commit only counts down to 1; the next one stores and reaches 0. After a rollback
// the depth is already 0, so an outer commit still to come does nothing.
void WebPreferenceStore::CommitBatch() {
    if (batchDepth_ == 0) {
        return;
    }
    if (batchDepth_ == 1) {
        try {
            Store();
        } catch (...) {
            // Nothing of the batch stays: the storage keeps what it held before it.
            RollbackBatch();
            // RollbackBatch has set the depth to 0, and throwing skips the decrement below, which
            // would make it -1.
            throw;
        }
    }
    --batchDepth_;
}

void WebPreferenceStore::RollbackBatch() noexcept {
    if (batchDepth_ > 0) {
        batchDepth_ = 0;  // an inner failure undoes the whole batch
        values_ = std::move(beforeBatch_);
        // A moved-from map has no guaranteed content, so it is emptied explicitly.
        beforeBatch_.clear();
    }
}

}  // namespace platform::web
