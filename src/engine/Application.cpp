#include "engine/Application.h"

#include <array>
#include <cctype>
#include <utility>

#include "engine/Log.h"

#ifndef PICQUIZ_VERSION
#define PICQUIZ_VERSION "0.0.0"
#endif

namespace engine {
namespace {
std::function<void(const std::string&)>& Opener() {
    static std::function<void(const std::string&)> opener;
    return opener;
}

std::function<bool(const std::string&)>& Capturer() {
    static std::function<bool(const std::string&)> capturer;
    return capturer;
}

std::function<bool(const std::string&)>& ClipboardWriter() {
    static std::function<bool(const std::string&)> writer;
    return writer;
}
}  // namespace

SystemLanguage LanguageFromCode(std::string_view code) {
    std::string lower;
    for (char c : code) {
        if (c == '_' || c == '-' || c == '.') {
            break;
        }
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

void Application::Quit() {
    quitRequested_ = true;
}

void Application::OpenURL(const std::string& url) {
    lastUrl_ = url;
    if (auto& opener = Opener()) {
        opener(url);
    } else {
        Debug::Log("[Application] OpenURL : " + url);
    }
}

void Application::SetUrlOpener(std::function<void(const std::string&)> opener) {
    Opener() = std::move(opener);
}

bool Application::CaptureScreenshot(const std::string& pngFile) {
    const auto& capturer = Capturer();
    return capturer && capturer(pngFile);
}

void Application::SetScreenshotCapturer(std::function<bool(const std::string&)> capturer) {
    Capturer() = std::move(capturer);
}

bool Application::SetClipboardText(const std::string& text) {
    const auto& writer = ClipboardWriter();
    return writer && writer(text);
}

void Application::SetClipboardWriter(std::function<bool(const std::string&)> writer) {
    ClipboardWriter() = std::move(writer);
}

}  // namespace engine
