#pragma once

#include <filesystem>

namespace platform {

// File name of the preference store inside the data folder.
inline constexpr const char* PrefsFileName = "prefs.sqlite3";

// The user's data folder of the game: $XDG_DATA_HOME/picquiz, else ~/.local/share/picquiz.
// Throws std::runtime_error when neither the variable nor a home folder is known.
std::filesystem::path DefaultDataDir();

}  // namespace platform
