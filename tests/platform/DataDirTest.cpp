/*
 * Checks that the default data folder follows XDG_DATA_HOME and otherwise HOME.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "platform/sqlite/DataDir.h"
#include "support/ScopedEnv.h"

namespace {
using testing_support::ScopedEnv;

TEST(DataDirTest, FollowsTheXdgBaseDirectoryRules) {
    ScopedEnv home("HOME", "/home/player");
    {
        ScopedEnv xdg("XDG_DATA_HOME", "/data/xdg");
        EXPECT_EQ(platform::DefaultDataDir(), "/data/xdg/picquiz");
    }
    // Null means unset; unset, empty and relative values all fall back to .local/share under HOME,
    // as the XDG rules ask.
    for (const char* ignored : {static_cast<const char*>(nullptr), "", "relative/dir"}) {
        ScopedEnv xdg("XDG_DATA_HOME", ignored);
        EXPECT_EQ(platform::DefaultDataDir(), "/home/player/.local/share/picquiz");
    }
    EXPECT_STREQ(platform::PrefsFileName, "prefs.sqlite3");
}
}  // namespace
