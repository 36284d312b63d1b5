/*
 * Tests ids against a fixed set of ASCII characters and looks up a login name, first in the
 * password database for the effective user, then in the environment. LoginName returns the name as
 * found, so a caller that wants it as an id must pass it through IsValid.
 */
#include "services/PlayerId.h"

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>

namespace player_id {

bool IsValid(const std::string& id) {
    return !id.empty() && id.size() <= MaxLength && std::all_of(id.begin(), id.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '.' || c == '_' || c == '-';
    });
}

std::string LoginName() {
    if (const passwd* entry = getpwuid(geteuid()); entry && entry->pw_name && *entry->pw_name) {
        return entry->pw_name;
    }
    for (const char* variable : {"LOGNAME", "USER"}) {
        if (const char* name = std::getenv(variable); name && *name) {
            return name;
        }
    }
    return {};
}

}  // namespace player_id
