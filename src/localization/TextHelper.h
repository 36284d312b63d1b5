#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "localization/PropertiesUtils.h"

// The process-wide text table (one per engine context): every visible text is looked up here by
// key. It holds one locale at a time, read from every text resource of "languages/" + the locale
// folder.
class TextHelper {
public:
    static constexpr std::string_view DefaultLocaleFolder = "en";
    static constexpr std::string_view Folder = "languages/";

    // The text of `key`, or the key itself when the table lacks it. Loads the current locale
    // first when the table is empty; a failure of that load propagates to the caller.
    static std::string GetText(const std::string& key);
    static std::string GetText(std::string_view key) { return GetText(std::string(key)); }
    static std::string GetText(const char* key);  // key must not be null: use the optional form
    // A key that may be absent: none stays none.
    static std::optional<std::string> GetText(const std::optional<std::string>& key);
    // The list form: each key's text, in order, under the same rule.
    static std::vector<std::string> GetText(const std::vector<std::string>& keys);
    // Whether the table holds `key`, so a caller can choose another key where it does not (a
    // text equal to its key is no sign of absence). Loads the current locale first, as GetText.
    static bool HasText(const std::string& key);

    // Empties the table and loads `localeFolder` into it.
    static void OnLanguageChanged(const std::string& localeFolder);

    // The folder last loaded to the end, if any.
    static const std::optional<std::string>& LoadedLocaleFolder();
    // Read access for tools and tests.
    static const TextTable& Table();

private:
    static void LoadLanguage(const std::optional<std::string>& localeFolder);
    static void CheckAndLoadIfNeeded();
};
