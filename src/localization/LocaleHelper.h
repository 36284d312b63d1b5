#pragma once

#include <array>
#include <string>
#include <string_view>

#include "engine/Application.h"

// The game's locales, the current one (the player's stored choice, else derived from the
// device language) and switching between them.
class LocaleHelper {
public:
    static constexpr std::string_view PrefLocale = "locale";
    static constexpr std::array<std::string_view, 2> Locales = {"en", "ru"};
    static constexpr std::array<engine::SystemLanguage, 3> RuTextLanguages = {
        engine::SystemLanguage::Belarusian, engine::SystemLanguage::Russian,
        engine::SystemLanguage::Ukrainian};

    static std::string GetCurrentLocale();
    // The locale after the current one, wrapping around.
    static std::string GetNextLocale();
    static void SwitchToNextLocale();
    static bool IsVk();
    // Current and next locale codes in upper case.
    static std::string GetCurrentLocaleName();
    static std::string GetNextLocaleName();

    // Stores `locale` as the player's choice and reloads the text table for it; throws
    // std::runtime_error for a code outside Locales, storing nothing. Public for tests; the
    // game switches through SwitchToNextLocale.
    static void SetLocale(const std::string& locale);
};
