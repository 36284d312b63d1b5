/*
 * Writes a small folder tree to a temporary directory and checks how engine::Resources finds files
 * by name, lists a folder and refuses paths that lead out of its root.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/Context.h"
#include "engine/Resources.h"
#include "support/ScopedTempDir.h"

namespace {
namespace fs = std::filesystem;

class ResourcesTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_.Write("lang/b.properties", "b=2");
        dir_.Write("lang/a.properties", "a=1");
        dir_.Write("lang/c.png", "\x89PNG");
        dir_.Write("secret.txt", "outside");
        // The root is the lang folder, so secret.txt lies just one level above it.
        engine::Resources::SetRoot(root / "lang");
    }

    const engine::Context run_;
    testing_support::ScopedTempDir dir_{"pq-resources"};
    // Members are built in the order they are declared, so this has to stay below dir_.
    const fs::path root = dir_.Path();
};

TEST_F(ResourcesTest, PathsWithoutExtensionAndFolderListingsInNameOrder) {
    EXPECT_EQ(engine::Resources::LoadText("a").value_or(""), "a=1");
    EXPECT_EQ(engine::Resources::LoadText("a.properties").value_or(""), "a=1");
    EXPECT_FALSE(engine::Resources::LoadText("c")) << "a picture is not a text resource";
    EXPECT_TRUE(engine::Resources::LoadBytes("c"));
    // With the root one level up, the listing can name the folder, and its paths start with it.
    engine::Resources::SetRoot(root);
    const auto all = engine::Resources::LoadAll("lang");
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].path, "lang/a");
    EXPECT_EQ(all[1].name, "b");
    EXPECT_FALSE(all[2].isText);
    EXPECT_TRUE(engine::Resources::LoadAll("missing").empty());
}

TEST_F(ResourcesTest, PathsCannotLeaveTheRoot) {
    EXPECT_FALSE(engine::Resources::LoadText("../secret"));
    EXPECT_FALSE(engine::Resources::LoadText("../secret.txt"));
    // The absolute path of a file that exists is refused as well.
    EXPECT_FALSE(engine::Resources::LoadBytes((root / "secret.txt").string()));
    EXPECT_TRUE(engine::Resources::LoadAll("..").empty());
}

}  // namespace
