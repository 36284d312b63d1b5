/*
 * Looks up texts by key in a table that is filled on first use. The table and the name of the
 * folder it came from sit together in one State per engine context, reached through Current(). The
 * lookups first go through CheckAndLoadIfNeeded, while LoadedLocaleFolder and Table only read the
 * state and start no load. OnLanguageChanged drops the old state and loads the given folder at
 * once.
 */
#include "localization/TextHelper.h"

#include <stdexcept>

#include "engine/Context.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "localization/LocaleHelper.h"

namespace {
struct State {
    TextTable textTable;
    std::optional<std::string> loadedLocaleFolder;
};

State& Current() {
    return engine::ContextState<State>();
}

// Returns a copy, because the table's views end when a language change clears it.
std::string Lookup(const std::string& key) {
    const TextTable& table = Current().textTable;
    const auto it = table.find(key);
    return it == table.end() ? key : std::string(it->second);
}
}  // namespace

std::string TextHelper::GetText(const std::string& key) {
    CheckAndLoadIfNeeded();
    return Lookup(key);
}

std::string TextHelper::GetText(const char* key) {
    if (key == nullptr) {
        throw std::invalid_argument("TextHelper::GetText: null key");
    }
    return GetText(std::string(key));
}

std::optional<std::string> TextHelper::GetText(const std::optional<std::string>& key) {
    // Comes before the test for an absent key, so even a call without a key can load the locale
    // and pass on a failure.
    CheckAndLoadIfNeeded();
    if (!key) {
        return std::nullopt;
    }
    return Lookup(*key);
}

std::vector<std::string> TextHelper::GetText(const std::vector<std::string>& keys) {
    // One check serves the whole list, since Lookup itself does not load.
    CheckAndLoadIfNeeded();
    std::vector<std::string> texts;
    texts.reserve(keys.size());
    for (const auto& key : keys) {
        texts.push_back(Lookup(key));
    }
    return texts;
}

bool TextHelper::HasText(const std::string& key) {
    CheckAndLoadIfNeeded();
    return Current().textTable.contains(key);
}

void TextHelper::OnLanguageChanged(const std::string& localeFolder) {
    State& state = Current();
    state.textTable.clear();
    // The emptied table no longer holds the recorded folder. Keeping the record would make a
    // switch back to it after a failed load of another folder leave the table empty for good.
    state.loadedLocaleFolder.reset();
    LoadLanguage(localeFolder);
}

void TextHelper::LoadLanguage(const std::optional<std::string>& localeFolder) {
    const std::string folder = localeFolder ? *localeFolder : std::string(DefaultLocaleFolder);
    State& state = Current();
    // With no folder on record the comparison is false and the load goes ahead. A folder that
    // loaded fully but held no entries stops here, so later lookups do not read it again although
    // the table is still empty.
    if (state.loadedLocaleFolder == folder) {
        return;
    }
    engine::Debug::Log("[TextHelper] load: " + folder);
    state.textTable.clear();
    const auto resources = engine::Resources::LoadAll(std::string(Folder) + folder);
    PropertiesUtils::LoadResources(state.textTable, resources);
    // Recorded last, so a load that throws does not mark its folder as loaded.
    state.loadedLocaleFolder = folder;
}

void TextHelper::CheckAndLoadIfNeeded() {
    if (Current().textTable.empty()) {
        LoadLanguage(LocaleHelper::GetCurrentLocale());
    }
}

const std::optional<std::string>& TextHelper::LoadedLocaleFolder() {
    return Current().loadedLocaleFolder;
}

const TextTable& TextHelper::Table() {
    return Current().textTable;
}
