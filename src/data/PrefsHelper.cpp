/*
 * Forwards typed reads and writes to the engine's preference store. Booleans travel through the
 * integer calls and tick counts through the string calls, so SetInt and SetString are the two
 * places that write and save.
 */
#include "data/PrefsHelper.h"

#include <charconv>
#include <stdexcept>

#include "engine/PreferenceStore.h"

std::int32_t PrefsHelper::GetInt(const std::string& key, std::int32_t defVal) {
    return engine::Prefs::Store().GetInt(key, defVal);
}

void PrefsHelper::SetInt(const std::string& key, std::int32_t value) {
    auto& store = engine::Prefs::Store();
    store.SetInt(key, value);
    store.Save();
}

bool PrefsHelper::GetBool(const std::string& key, bool defVal) {
    // The default becomes 1 or 0 first and so passes the same test as a stored number: a stored 2
    // reads as true, a stored -1 as false.
    return GetInt(key, defVal ? 1 : 0) > 0;
}

void PrefsHelper::SetBool(const std::string& key, bool value) {
    SetInt(key, value ? 1 : 0);
}

std::string PrefsHelper::GetString(const std::string& key, const std::string& defVal) {
    return engine::Prefs::Store().GetString(key, defVal);
}

void PrefsHelper::SetString(const std::string& key, const std::string& value) {
    auto& store = engine::Prefs::Store();
    store.SetString(key, value);
    store.Save();
}

void PrefsHelper::SetTime(const std::string& key, std::int64_t ticks) {
    SetString(key, std::to_string(ticks));
}

std::int64_t PrefsHelper::GetTime(const std::string& key) {
    const std::string text = GetString(key, "0");
    std::int64_t ticks = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, ticks);
    // from_chars stops at the first character it cannot use, so ptr must also have reached the
    // end: "12x" yields 12 and is still refused.
    if (text.empty() || ec != std::errc() || ptr != end) {
        throw std::invalid_argument("[PrefsHelper] GetTime : '" + key + "' holds '" + text +
                                    "', not a tick count");
    }
    return ticks;
}
