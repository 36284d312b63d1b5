/*
 * Connects the application to the browser's language setting, tabs and clipboard through small
 * JavaScript functions. The two Install functions register callbacks with engine::Application.
 */
#include "platform/web/WebSystem.h"

#include <emscripten/emscripten.h>

#include <cstdlib>

#include "engine/Application.h"

// clang-format off
EM_JS(char*, pq_system_language, (), {
    var languages = navigator.languages && navigator.languages.length ? navigator.languages : [navigator.language || ""];
    return allocateUTF8(String(languages[0] || ""));
});

EM_JS(void, pq_system_open, (const char* url), {
    window.open(UTF8ToString(url), "_blank", "noopener,noreferrer");
});

// The clipboard write finishes later, so 1 means it was requested, not that it succeeded; a later
// refusal is swallowed by the empty catch. 0 means the browser has no such clipboard.
EM_JS(int, pq_system_copy, (const char* text), {
    if (!navigator.clipboard || !navigator.clipboard.writeText) return 0;
    navigator.clipboard.writeText(UTF8ToString(text)).catch(function() {});
    return 1;
});
// clang-format on

namespace platform::web {

std::string PreferredLanguageCode() {
    char* code = pq_system_language();
    std::string copy = code ? code : "";
    std::free(code);
    return copy;
}

void InstallUrlOpener() {
    engine::Application::SetUrlOpener([](const std::string& url) { pq_system_open(url.c_str()); });
}

void InstallClipboard() {
    engine::Application::SetClipboardWriter(
        [](const std::string& text) { return pq_system_copy(text.c_str()) != 0; });
}

}  // namespace platform::web
