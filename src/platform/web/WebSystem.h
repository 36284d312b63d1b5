#pragma once

#include <string>

namespace platform::web {

// The browser's first preferred language ("ru", "en-US", ...); empty when it says none.
std::string PreferredLanguageCode();
// Opens addresses in a new tab (without giving it this page), and writes the application's
// clipboard texts to the browser's clipboard.
void InstallUrlOpener();
void InstallClipboard();

}  // namespace platform::web
