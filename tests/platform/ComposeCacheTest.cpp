/*
 * Checks that UseComposeCache makes a private folder and names it in XCOMPOSECACHE, that
 * ForgetComposeCache takes that name away again, and that both leave a value set by the user
 * alone.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/sdl/SdlSystem.h"
#include "support/ScopedEnv.h"
#include "support/ScopedTempDir.h"

namespace {
namespace fs = std::filesystem;
using testing_support::ScopedEnv;

// X writes its compiled Compose table only into a folder that others cannot write to; a place
// the user named stays theirs.
TEST(ComposeCacheTest, APrivateFolderIsNamedUnlessTheUserNamedOne) {
    const testing_support::ScopedTempDir dir("picquiz-compose");
    const fs::path folder = dir / "data" / "compose-cache";
    {
        // A null value stands for an unset variable, so the test does not depend on the
        // environment it is run in.
        const ScopedEnv unset("XCOMPOSECACHE", nullptr);
        platform::sdl::UseComposeCache(folder);
        ASSERT_NE(std::getenv("XCOMPOSECACHE"), nullptr);
        EXPECT_EQ(fs::path(std::getenv("XCOMPOSECACHE")), folder);
        // Masking with perms::all leaves the mode bits, which must be exactly 0700: nothing for
        // group or others.
        EXPECT_EQ(fs::status(folder).permissions() & fs::perms::all, fs::perms::owner_all);
        platform::sdl::ForgetComposeCache();
        EXPECT_EQ(std::getenv("XCOMPOSECACHE"), nullptr) << "a browser the game opens leaves it be";
    }
    {
        const ScopedEnv mine("XCOMPOSECACHE", "/somewhere/of/mine");
        platform::sdl::UseComposeCache(dir / "other");
        EXPECT_EQ(std::string(std::getenv("XCOMPOSECACHE")), "/somewhere/of/mine");
        // With the user's value in force the folder is not even created.
        EXPECT_FALSE(fs::exists(dir / "other"));
        platform::sdl::ForgetComposeCache();
        EXPECT_EQ(std::string(std::getenv("XCOMPOSECACHE")), "/somewhere/of/mine");
    }
}

}  // namespace
