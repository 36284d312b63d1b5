#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/Resources.h"

namespace {
namespace fs = std::filesystem;

class ResourcesTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() / ("pq-resources-" + std::to_string(::getpid()));
        fs::create_directories(root / "lang");
        Write(root / "lang" / "b.properties", "b=2");
        Write(root / "lang" / "a.properties", "a=1");
        Write(root / "lang" / "c.png", "\x89PNG");
        Write(root / "secret.txt", "outside");
        engine::Resources::SetRoot(root / "lang");
    }
    void TearDown() override {
        engine::Resources::SetRoot("resources");
        fs::remove_all(root);
    }
    static void Write(const fs::path& file, const std::string& text) {
        std::ofstream(file, std::ios::binary) << text;
    }
    fs::path root;
};

TEST_F(ResourcesTest, PathsWithoutExtensionAndFolderListingsInNameOrder) {
    EXPECT_EQ(engine::Resources::LoadText("a").value_or(""), "a=1");
    EXPECT_EQ(engine::Resources::LoadText("a.properties").value_or(""), "a=1");
    EXPECT_FALSE(engine::Resources::LoadText("c")) << "a picture is not a text resource";
    EXPECT_TRUE(engine::Resources::LoadBytes("c"));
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
    EXPECT_FALSE(engine::Resources::LoadBytes((root / "secret.txt").string()));
    EXPECT_TRUE(engine::Resources::LoadAll("..").empty());
}

}  // namespace
