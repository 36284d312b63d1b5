#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace engine {

// Languages the device can report (a fixed list).
enum class SystemLanguage {
    Unknown,
    English,
    Russian,
    Ukrainian,
    Belarusian,
    German,
    French,
    Spanish,
    Italian,
    Portuguese,
    Polish,
    Turkish,
    Chinese,
    Japanese,
    Korean,
};

// From a language code such as "en", "ru", "uk", "be", "de" (case-insensitive; a region
// suffix such as "ru_RU" or "en-US" is ignored). Unknown codes give Unknown.
SystemLanguage LanguageFromCode(std::string_view code);

// Facilities of the running application (the current context's). The backend installs the
// operations it can do; by default quitting only sets a flag and opening an address is logged.
class Application {
public:
    static SystemLanguage GetSystemLanguage();
    static void SetSystemLanguage(SystemLanguage language);

    static std::string Version();

    static void Quit();
    static bool QuitRequested();
    static void ClearQuit();

    static void OpenURL(const std::string& url);
    static const std::string& LastOpenedURL();
    static void SetUrlOpener(std::function<void(const std::string&)> opener);
};

}  // namespace engine
