/*
 * Checks that the data directory follows XDG_DATA_HOME when that holds an absolute path and
 * otherwise falls back to a directory under HOME, changing the environment only within a scope.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "engine/DataDir.h"

namespace {
// Sets an environment variable for one scope and restores it after.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // The old value is copied first, since setenv or unsetenv may invalidate the pointer
        // getenv returned.
        if (const char* old = std::getenv(name)) {
            old_ = old;
        }
        if (value) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    ~ScopedEnv() {
        if (old_) {
            setenv(name_, old_->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(DataDirTest, FollowsTheXdgBaseDirectoryRules) {
    ScopedEnv home("HOME", "/home/player");
    {
        ScopedEnv xdg("XDG_DATA_HOME", "/data/xdg");
        EXPECT_EQ(engine::DefaultDataDir(), "/data/xdg/picquiz");
    }
    // Unset, empty and relative values all fall back; the null entry makes ScopedEnv unset the
    // variable.
    for (const char* ignored : {static_cast<const char*>(nullptr), "", "relative/dir"}) {
        ScopedEnv xdg("XDG_DATA_HOME", ignored);
        EXPECT_EQ(engine::DefaultDataDir(), "/home/player/.local/share/picquiz");
    }
    EXPECT_STREQ(engine::PrefsFileName, "prefs.sqlite3");
}
}  // namespace
