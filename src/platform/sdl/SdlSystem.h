#pragma once

#include <filesystem>
#include <string>

namespace platform::sdl {

// The first language the user prefers ("ru", "en_US", ...), from SDL's preferred locales,
// else the LANG variable; empty when neither says.
std::string PreferredLanguageCode();
// The folder of the running program; empty when unknown.
std::filesystem::path ProgramDir();
// SDL's folder for the user's data of an app (created by SDL); empty when unknown.
std::filesystem::path SdlPrefPath(const std::string& app);
// X11's input method reads the locale's Compose table (half a MB, a character at a time) at
// every start unless it finds a compiled copy: keep one in `folder` (made private to the user),
// unless XCOMPOSECACHE already names a place. Before SDL's video starts, with no other thread.
// X does not use it for root.
void UseComposeCache(const std::filesystem::path& folder);
// Once SDL's video has started (X has read the table): takes back the variable UseComposeCache
// set, so that programs the game starts (the browser) do not write their copies into the game's
// folder. A place the user named stays named.
void ForgetComposeCache();
// Opens addresses through SDL_OpenURL (never through a shell).
void InstallUrlOpener();
// Writes the application's clipboard texts to SDL's clipboard (the video subsystem must run).
void InstallClipboard();

}  // namespace platform::sdl
