/*
 * Builds the path of the game's data folder from the environment or the user's home, without
 * creating it.
 */
#include "platform/sqlite/DataDir.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>
#include <string>

namespace platform {
namespace fs = std::filesystem;

namespace {
constexpr const char* GameFolder = "picquiz";

fs::path HomeDir() {
    if (const char* home = std::getenv("HOME"); home && *home) {
        return home;
    }
    // With HOME unset or empty, the password database is asked for the real user's folder.
    if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir && *entry->pw_dir) {
        return entry->pw_dir;
    }
    return {};
}
}  // namespace

fs::path DefaultDataDir() {
    // The base directory rules ignore a relative XDG_DATA_HOME.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
        // "/srv/data" gives "/srv/data/picquiz", while "data" is passed over for the home folder.
        const fs::path base = xdg;
        if (base.is_absolute()) {
            return base / GameFolder;
        }
    }
    const fs::path home = HomeDir();
    if (home.empty()) {
        throw std::runtime_error(
            "cannot find the user's data folder: XDG_DATA_HOME and HOME are unset");
    }
    return home / ".local" / "share" / GameFolder;
}

}  // namespace platform
