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
// operations it can do; by default quitting only sets a flag, opening an address is logged, and
// there is neither a screenshot nor a clipboard.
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

    // Draws the screen as it stands now and writes it as a PNG file; false when the platform
    // cannot (or has no screen).
    static bool CaptureScreenshot(const std::string& pngFile);
    static void SetScreenshotCapturer(std::function<bool(const std::string& pngFile)> capturer);
    // Puts a text on the system clipboard; false when there is none or it refused.
    static bool SetClipboardText(const std::string& text);
    static void SetClipboardWriter(std::function<bool(const std::string& text)> writer);
};

}  // namespace engine
