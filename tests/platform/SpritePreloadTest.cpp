// Pictures decoded on other threads while the window opens are the pictures Load would make.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/Context.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Sprite.h"
#include "engine/Ui.h"
#include "platform/sdl/SdlImageDecoder.h"
#include "support/EngineHarness.h"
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

// A scene change lets go of the pictures that only the scene that went showed (and of those
// preloaded for nobody); what the new scene shows stays decoded, and a picture let go is decoded
// again when it is asked for.
TEST(SpritePreloadTest, ASceneChangeLetsGoOfThePicturesNoViewHolds) {
    testing_support::EngineHarness harness;
    platform::sdl::InstallImageDecoder();
    engine::Sprites::Preload("ui");
    const auto show = [](const char* path) {
        engine::CreateObject(path).AddComponent<engine::ImageView>().SetSprite(
            engine::Sprites::Load(path));
    };
    harness.Engine().RegisterScene("Menu", [&](engine::Scene&) {
        show("ui/logo_en");
        show("ui/background");
    });
    harness.Engine().RegisterScene("Game", [&](engine::Scene&) { show("ui/background"); });

    harness.Engine().LoadSceneNow("Menu");
    const std::weak_ptr<const engine::Sprite> logo = engine::Sprites::Load("ui/logo_en");
    const std::weak_ptr<const engine::Sprite> background = engine::Sprites::Load("ui/background");
    ASSERT_FALSE(logo.expired());
    const std::vector<std::uint8_t> logoPixels = logo.lock()->GetImage()->rgba;

    harness.Engine().LoadSceneNow("Game");
    EXPECT_TRUE(logo.expired()) << "no view shows the logo any more: its pixels go";
    EXPECT_EQ(engine::Sprites::Load("ui/background"), background.lock())
        << "the new scene shows it: kept, not decoded again";
    EXPECT_EQ(engine::Sprites::ReleaseUnused(), 0u) << "nothing was left preloaded";

    const engine::SpritePtr again = engine::Sprites::Load("ui/logo_en");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->GetImage()->rgba, logoPixels);
    EXPECT_EQ(engine::Sprites::Load("ui/logo_en"), again) << "cached again once asked for";
}

TEST(SpritePreloadTest, ARunThatEndsWhilePicturesDecodeWaitsForThem) {
    DecodingRun run(PICQUIZ_RESOURCES_DIR);
    engine::Sprites::Preload("ui");
    engine::Sprites::Preload("ui");  // already on their way: nothing twice
}

}  // namespace
