/*
 * Works out which locale the game runs in and moves it on to the next. The locale getters all go
 * through GetCurrentLocale, which asks the preference store and then the device, so nothing is
 * cached here and a switch shows at the next call.
 */
#include "localization/LocaleHelper.h"

#include <algorithm>
#include <stdexcept>

#include "engine/PreferenceStore.h"
#include "localization/TextHelper.h"

namespace {
bool IsLocale(std::string_view code) {
    return std::find(LocaleHelper::Locales.begin(), LocaleHelper::Locales.end(), code) !=
           LocaleHelper::Locales.end();
}

std::string Upper(std::string code) {
    for (char& c : code) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return code;
}
}  // namespace

std::string LocaleHelper::GetCurrentLocale() {
    std::string stored = engine::Prefs::Store().GetString(std::string(PrefLocale), "");
    // A stored code outside Locales is ignored, so callers get a code that is in the list.
    if (IsLocale(stored)) {
        return stored;
    }
    // Derived again at every call, never stored: the device decides until the player switches.
    return std::string(IsVk() ? "ru" : "en");
}

std::string LocaleHelper::GetNextLocale() {
    const std::string current = GetCurrentLocale();
    const auto it = std::find(Locales.begin(), Locales.end(), current);
    const auto index = static_cast<std::size_t>(it - Locales.begin());
    // The index is in range because the current locale is in Locales: from "ru" at 1, (1 + 1) % 2
    // gives 0, which is "en".
    return std::string(Locales[(index + 1) % Locales.size()]);
}

void LocaleHelper::SwitchToNextLocale() {
    SetLocale(GetNextLocale());
}

void LocaleHelper::SetLocale(const std::string& locale) {
    if (!IsLocale(locale)) {
        throw std::runtime_error("[LocaleHelper] no locale found: " + locale);
    }
    auto& store = engine::Prefs::Store();
    store.SetString(std::string(PrefLocale), locale);
    store.Save();
    // Comes last: if storing the choice throws, the text table is not reloaded.
    TextHelper::OnLanguageChanged(locale);
}

bool LocaleHelper::IsVk() {
    const auto language = engine::Application::GetSystemLanguage();
    return std::find(RuTextLanguages.begin(), RuTextLanguages.end(), language) !=
           RuTextLanguages.end();
}

std::string LocaleHelper::GetCurrentLocaleName() {
    return Upper(GetCurrentLocale());
}

std::string LocaleHelper::GetNextLocaleName() {
    return Upper(GetNextLocale());
}
