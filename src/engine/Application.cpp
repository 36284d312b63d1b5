/*
 * Answers questions about the running application and passes platform work to functions the
 * backend has installed. Everything changeable lives in the ApplicationState of the current
 * Context, so a context must be current for each call that reads or sets it, and switching
 * contexts switches the flags and installed functions too. Only the version and the language table
 * are fixed at build time.
 */
#include "engine/Application.h"

#include <array>
#include <cctype>
#include <utility>

#include "engine/Context.h"
#include "engine/ContextParts.h"
#include "engine/Log.h"

#ifndef PICQUIZ_VERSION
// Used when the build defines no version; the settings window then shows "v0.0.0".
#define PICQUIZ_VERSION "0.0.0"
#endif

namespace engine {
namespace {
ApplicationState& State() {
    return Context::Current().Parts().application;
}
}  // namespace

SystemLanguage LanguageFromCode(std::string_view code) {
    std::string lower;
    for (char c : code) {
        // Only the part before the first separator counts: "ru_RU.UTF-8" becomes "ru" and "en-US"
        // becomes "en".
        if (c == '_' || c == '-' || c == '.') {
            break;
        }
        // The cast to unsigned char is needed because std::tolower is undefined for negative
        // values, which a plain char can hold.
        lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    static constexpr std::array<std::pair<std::string_view, SystemLanguage>, 14> kCodes = {{
        {"en", SystemLanguage::English},
        {"ru", SystemLanguage::Russian},
        {"uk", SystemLanguage::Ukrainian},
        {"be", SystemLanguage::Belarusian},
        {"de", SystemLanguage::German},
        {"fr", SystemLanguage::French},
        {"es", SystemLanguage::Spanish},
        {"it", SystemLanguage::Italian},
        {"pt", SystemLanguage::Portuguese},
        {"pl", SystemLanguage::Polish},
        {"tr", SystemLanguage::Turkish},
        {"zh", SystemLanguage::Chinese},
        {"ja", SystemLanguage::Japanese},
        {"ko", SystemLanguage::Korean},
    }};
    // The whole code must match, so "eng" or an empty string ends as Unknown.
    for (const auto& [name, language] : kCodes) {
        if (lower == name) {
            return language;
        }
    }
    return SystemLanguage::Unknown;
}

std::string Application::Version() {
    return PICQUIZ_VERSION;
}

SystemLanguage Application::GetSystemLanguage() {
    return State().language;
}

void Application::SetSystemLanguage(SystemLanguage language) {
    State().language = language;
}

void Application::Quit() {
    // Only leaves a request, which stands until ClearQuit; the code that polls QuitRequested
    // decides when to stop.
    State().quitRequested = true;
}

bool Application::QuitRequested() {
    return State().quitRequested;
}

void Application::ClearQuit() {
    State().quitRequested = false;
}

void Application::OpenURL(const std::string& url) {
    ApplicationState& state = State();
    // Recorded before the opener runs, so LastOpenedURL reports the address with or without an
    // opener.
    state.lastUrl = url;
    if (state.urlOpener) {
        state.urlOpener(url);
    } else {
        Debug::Log("[Application] OpenURL : " + url);
    }
}

// The reference points into the context's state, so its text changes with the next OpenURL; copy
// it to keep it.
const std::string& Application::LastOpenedURL() {
    return State().lastUrl;
}

void Application::SetUrlOpener(std::function<void(const std::string&)> opener) {
    State().urlOpener = std::move(opener);
}

bool Application::CaptureScreenshot(const std::string& pngFile) {
    const auto& capturer = State().screenshotCapturer;
    // An empty function gives false through the short circuit, so no backend is needed to call
    // this.
    return capturer && capturer(pngFile);
}

void Application::SetScreenshotCapturer(std::function<bool(const std::string&)> capturer) {
    State().screenshotCapturer = std::move(capturer);
}

bool Application::SetClipboardText(const std::string& text) {
    const auto& writer = State().clipboardWriter;
    return writer && writer(text);
}

void Application::SetClipboardWriter(std::function<bool(const std::string&)> writer) {
    State().clipboardWriter = std::move(writer);
}

}  // namespace engine
