#pragma once

#include <cstdint>
#include <string>

// Typed access to the preference store for plain settings and time stamps. Every write is
// flushed at once. A time is a count of 100-ns ticks (engine/Time.h) stored as decimal text.
class PrefsHelper {
public:
    static std::int32_t GetInt(const std::string& key, std::int32_t defVal);
    static void SetInt(const std::string& key, std::int32_t value);
    // Stored as 1 or 0; any stored integer above 0 reads as true.
    static bool GetBool(const std::string& key, bool defVal);
    static void SetBool(const std::string& key, bool value);
    static std::string GetString(const std::string& key, const std::string& defVal);
    static void SetString(const std::string& key, const std::string& value);
    static void SetTime(const std::string& key, std::int64_t ticks);
    // Tick 0 when the key is absent; std::invalid_argument when the text is not a decimal
    // 64-bit integer.
    static std::int64_t GetTime(const std::string& key);
};
