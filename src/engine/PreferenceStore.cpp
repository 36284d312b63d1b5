/*
 * Tells what kind of value a key holds, implements the memory store, and gives access to the
 * current context's store. Batches in memory work by snapshot: the outermost begin copies all
 * values, writes go straight to the live map, and a rollback moves the copy back.
 */
#include "engine/PreferenceStore.h"

#include "engine/Context.h"
#include "engine/ContextParts.h"

namespace engine {
namespace {
std::unique_ptr<PreferenceStore>& Installed() {
    return Context::Current().Parts().prefs;
}
}  // namespace

PreferenceStore::Kind PreferenceStore::KindOf(const std::string& key) const {
    if (!HasKey(key)) {
        return Kind::Absent;
    }
    // A value of the other kind reads as the default, so two different defaults tell.
    if (GetInt(key, 0) == GetInt(key, 1)) {
        return Kind::Int;
    }
    // Integers are ruled out by now. A stored "abc" answers "abc" twice; a value that neither
    // getter accepts answers "0" and "1" and ends as Other.
    if (GetString(key, "0") == GetString(key, "1")) {
        return Kind::Text;
    }
    return Kind::Other;
}

std::int32_t MemoryPreferenceStore::GetInt(const std::string& key,
                                           std::int32_t defaultValue) const {
    const auto it = values_.find(key);
    if (it == values_.end()) {
        return defaultValue;
    }
    const auto* value = std::get_if<std::int32_t>(&it->second);
    return value ? *value : defaultValue;
}

std::string MemoryPreferenceStore::GetString(const std::string& key,
                                             const std::string& defaultValue) const {
    const auto it = values_.find(key);
    if (it == values_.end()) {
        return defaultValue;
    }
    const auto* value = std::get_if<std::string>(&it->second);
    return value ? *value : defaultValue;
}

void MemoryPreferenceStore::BeginBatch() {
    // Only the outermost batch takes the copy; a nested one would overwrite it with values that
    // already hold the outer batch's writes.
    if (batchDepth_++ == 0) {
        beforeBatch_ = values_;
    }
}

void MemoryPreferenceStore::CommitBatch() {
    // After an inner rollback the depth is already 0, so the outer batch's own commit does nothing
    // here.
    if (batchDepth_ > 0 && --batchDepth_ == 0) {
        beforeBatch_.clear();
    }
}

void MemoryPreferenceStore::RollbackBatch() noexcept {
    if (batchDepth_ > 0) {
        batchDepth_ = 0;  // an inner failure undoes the whole batch
        values_ = std::move(beforeBatch_);
        beforeBatch_.clear();
    }
}

PreferenceStore& Prefs::Store() {
    return *Installed();
}

void Prefs::Install(std::unique_ptr<PreferenceStore> store) {
    // Null installs an empty memory store, which keeps the dereference in Store() valid. The
    // previous store is destroyed, and references to it end here.
    Installed() = store ? std::move(store) : std::make_unique<MemoryPreferenceStore>();
}

}  // namespace engine
