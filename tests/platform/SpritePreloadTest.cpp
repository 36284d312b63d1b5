// Pictures decoded on other threads while the window opens are the pictures Load would make.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/Context.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Sprite.h"
#include "platform/sdl/SdlImageDecoder.h"
#include "support/ScopedTempDir.h"

namespace {
namespace fs = std::filesystem;

// One run over `root` with the platform's decoder and its log kept.
struct DecodingRun {
    explicit DecodingRun(const fs::path& root) {
        engine::Resources::SetRoot(root);
        platform::sdl::InstallImageDecoder();
        engine::Debug::SetSink([this](const std::string& line) { log.push_back(line); });
    }
    std::vector<std::string> log;
    engine::Context context;
};

TEST(SpritePreloadTest, PreloadedPicturesAreThoseLoadMakesAndABrokenOneIsNamedAlike) {
    const testing_support::ScopedTempDir dir("pq-preload");
    fs::copy(fs::path(PICQUIZ_RESOURCES_DIR) / "ui", dir / "ui");
    dir.Write("ui/broken.png", "\x89PNG\r\n\x1a\n broken");
    std::vector<std::string> names;
    for (const auto& file : fs::directory_iterator(dir / "ui")) {
        names.push_back("ui/" + file.path().stem().string());
    }
    ASSERT_GT(names.size(), 5u);

    std::vector<engine::SpritePtr> loaded;
    std::vector<std::string> loadLog;
    {
        DecodingRun plain(dir.Path());
        for (const auto& name : names) {
            loaded.push_back(engine::Sprites::Load(name));
        }
        loadLog = plain.log;
    }
    DecodingRun preloaded(dir.Path());
    engine::Sprites::Preload("ui");
    for (std::size_t i = 0; i < names.size(); ++i) {
        SCOPED_TRACE(names[i]);
        const engine::SpritePtr sprite = engine::Sprites::Load(names[i]);
        ASSERT_EQ(sprite == nullptr, loaded[i] == nullptr);
        if (sprite) {
            EXPECT_EQ(sprite->Name(), loaded[i]->Name());
            EXPECT_EQ(sprite->GetImage()->rgba, loaded[i]->GetImage()->rgba);
            EXPECT_EQ(engine::Sprites::Load(names[i]), sprite) << "decoded once, then shared";
        }
    }
    EXPECT_EQ(preloaded.log, loadLog);
    ASSERT_EQ(preloaded.log.size(), 1u);
    EXPECT_EQ(preloaded.log[0].rfind("[Sprites] cannot decode 'ui/broken' (", 0), 0u);
}

// The window's icon is used once: its pixels must not stay in the cache for the whole run.
TEST(SpritePreloadTest, APictureLoadedOnceIsTheSamePictureAndIsNotKept) {
    DecodingRun run(PICQUIZ_RESOURCES_DIR);
    engine::Sprites::Preload("ui");
    const engine::SpritePtr once = engine::Sprites::LoadOnce("ui/icon");
    ASSERT_NE(once, nullptr);
    const engine::SpritePtr loaded = engine::Sprites::Load("ui/icon");
    ASSERT_NE(loaded, nullptr);
    EXPECT_NE(loaded, once) << "decoded anew: the first was not cached";
    EXPECT_EQ(loaded->GetImage()->rgba, once->GetImage()->rgba);
    EXPECT_EQ(loaded->Name(), once->Name());
    EXPECT_EQ(engine::Sprites::LoadOnce("ui/icon"), loaded) << "a cached one is shared";
    EXPECT_EQ(engine::Sprites::LoadOnce("ui/missing"), nullptr);
}

TEST(SpritePreloadTest, ARunThatEndsWhilePicturesDecodeWaitsForThem) {
    DecodingRun run(PICQUIZ_RESOURCES_DIR);
    engine::Sprites::Preload("ui");
    engine::Sprites::Preload("ui");  // already on their way: nothing twice
}

}  // namespace
