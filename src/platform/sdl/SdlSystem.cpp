/*
 * Wraps small services of SDL and the environment: the user's language, folders, addresses to
 * open, the clipboard and X's Compose cache. Strings that SDL allocates are copied and then freed,
 * and a failed folder lookup gives an empty path. UseComposeCache and ForgetComposeCache work as a
 * pair around the start of SDL's video, sharing one flag.
 */
#include "platform/sdl/SdlSystem.h"

#include <SDL.h>

#include <cstdlib>
#include <utility>

#include "engine/Application.h"
#include "engine/Log.h"

namespace platform::sdl {

std::string PreferredLanguageCode() {
    // The list is a single allocation, so one SDL_free releases it and its strings; the code is
    // copied out first. Only the language is taken, not the country.
    if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
        std::string code = locales[0].language ? locales[0].language : "";
        SDL_free(locales);
        if (!code.empty()) {
            return code;
        }
    }
    // LANG is returned whole, so en_US.UTF-8 keeps its encoding suffix.
    if (const char* lang = std::getenv("LANG"); lang && *lang) {
        return lang;
    }
    return {};
}

namespace {
// True only while the variable holds the value set here, so a user's own is not removed.
bool composeCacheNamed = false;  // XCOMPOSECACHE is UseComposeCache's
}  // namespace

void UseComposeCache(const std::filesystem::path& folder) {
    if (std::getenv("XCOMPOSECACHE") != nullptr) {
        return;
    }
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    // X writes its copy only into a folder that others cannot write to.
    std::filesystem::permissions(folder, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::replace, ec);
    if (!ec && setenv("XCOMPOSECACHE", folder.c_str(), 0) == 0) {
        composeCacheNamed = true;
    }
}

void ForgetComposeCache() {
    if (std::exchange(composeCacheNamed, false)) {
        unsetenv("XCOMPOSECACHE");
    }
}

std::filesystem::path ProgramDir() {
    char* base = SDL_GetBasePath();
    if (!base) {
        return {};
    }
    std::filesystem::path dir = base;
    SDL_free(base);
    return dir;
}

std::filesystem::path SdlPrefPath(const std::string& app) {
    char* path = SDL_GetPrefPath("", app.c_str());
    if (!path) {
        return {};
    }
    std::filesystem::path dir = path;
    SDL_free(path);
    return dir;
}

void InstallUrlOpener() {
    // A failure is only logged; the caller does not learn of it.
    engine::Application::SetUrlOpener([](const std::string& url) {
        if (SDL_OpenURL(url.c_str()) != 0) {
            engine::Debug::Log("[Application] OpenURL failed : " + url + " : " + SDL_GetError());
        }
    });
}

void InstallClipboard() {
    engine::Application::SetClipboardWriter([](const std::string& text) {
        if (SDL_SetClipboardText(text.c_str()) != 0) {
            engine::Debug::Log(std::string("[Application] SetClipboardText failed : ") +
                               SDL_GetError());
            return false;
        }
        return true;
    });
}

}  // namespace platform::sdl
