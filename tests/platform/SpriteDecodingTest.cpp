// Resource pictures are known by their header until a frame shows them; they then decode, side
// by side, from the art set that suits the output.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/Context.h"
#include "engine/DrawList.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Sprite.h"
#include "engine/StartPictures.h"
#include "engine/Ui.h"
#include "localization/LocalizedImage.h"
#include "platform/null/NullBackend.h"
#include "platform/sdl/SdlImageDecoder.h"
#include "scenes/Scenes.h"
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

// A frame of these sprites, as a backend is given it.
engine::DrawList FrameOf(const std::vector<engine::SpritePtr>& sprites) {
    engine::DrawList list;
    for (const auto& sprite : sprites) {
        if (sprite) {
            list.AddSprite({0, 0, 1, 1}, *sprite, {});
        }
    }
    return list;
}

// An object of the scene being built, of a unit's size, showing the resource picture `path`
// ("ui/button"); it is named after the picture ("button").
void ShowPicture(const std::string& path) {
    engine::GameObject& object = engine::CreateObject(path.substr(path.rfind('/') + 1));
    object.SetSize(1.0f, 1.0f);
    object.AddComponent<engine::ImageView>().SetSprite(engine::Sprites::Load(path));
}

std::vector<std::uint8_t> Decoded(const fs::path& file) {
    return platform::sdl::DecodeImage(*engine::Resources::ReadFile(file))->rgba;
}

TEST(SpriteDecodingTest, APictureDecodesWhenAFrameFirstShowsItAndABrokenOneIsNamedOnce) {
    const testing_support::ScopedTempDir dir("pq-decoding");
    fs::copy(fs::path(PICQUIZ_RESOURCES_DIR) / "ui", dir / "ui");
    dir.Write("ui/broken.png", "\x89PNG\r\n\x1a\n broken");
    // A sound header over a body cut short: it shows only when decoded.
    const auto whole = *engine::Resources::ReadFile(dir / "ui" / "panel.png");
    dir.Write("ui/cut.png", std::string(whole.begin(), whole.begin() + 200));
    DecodingRun run(dir.Path());

    std::vector<engine::SpritePtr> sprites;
    for (const char* name : {"ui/background", "ui/button", "ui/coin", "ui/cut", "ui/icon"}) {
        sprites.push_back(engine::Sprites::Load(name));
        ASSERT_NE(sprites.back(), nullptr) << name;
        EXPECT_FALSE(sprites.back()->HasPixels()) << name << ": nothing decoded before it shows";
    }
    EXPECT_EQ(sprites[0]->Width(), 540);
    EXPECT_EQ(sprites[0]->Height(), 960);
    EXPECT_EQ(sprites[3]->Width(), 508) << "the header's size";
    EXPECT_EQ(engine::Sprites::Load("ui/broken"), nullptr);
    EXPECT_EQ(engine::Sprites::Load("ui/broken"), nullptr);
    ASSERT_EQ(run.log.size(), 1u) << "a broken header is named once, at the load";
    EXPECT_EQ(run.log[0].rfind("[Sprites] cannot decode 'ui/broken' (", 0), 0u) << run.log[0];

    // The frame's pictures decode side by side, to the pixels a decode of each file gives.
    engine::Sprites::DecodeFor(FrameOf(sprites));
    for (const auto& sprite : sprites) {
        SCOPED_TRACE(sprite->Name());
        EXPECT_TRUE(sprite->HasPixels());
        if (sprite->Name() == "cut") {
            EXPECT_EQ(sprite->GetImage(), nullptr) << "it draws nothing";
        } else {
            ASSERT_NE(sprite->GetImage(), nullptr);
            EXPECT_EQ(sprite->GetImage()->rgba, Decoded(dir / "ui" / (sprite->Name() + ".png")));
        }
    }
    ASSERT_EQ(run.log.size(), 2u);
    EXPECT_EQ(run.log[1].rfind("[Sprites] cannot decode 'ui/cut' (" +
                                   (dir / "ui" / "cut.png").string() + "): PNG: ",
                               0),
              0u)
        << run.log[1];
    engine::Sprites::DecodeFor(FrameOf(sprites));
    EXPECT_EQ(run.log.size(), 2u) << "named once";
    EXPECT_EQ(engine::Sprites::Load("ui/coin"), sprites[2]) << "shared";

    // One shown on its own decodes when it is asked for.
    const engine::SpritePtr close = engine::Sprites::Load("ui/close");
    ASSERT_NE(close->GetImage(), nullptr);
    EXPECT_EQ(close->GetImage()->rgba, Decoded(dir / "ui" / "close.png"));
}

// The least dense art set at least as dense as the output; a picture a set lacks comes from the
// densest set below that has it; and a change of output decodes the pictures again.
TEST(SpriteDecodingTest, PicturesComeFromTheArtSetThatSuitsTheOutput) {
    const testing_support::ScopedTempDir dir("pq-art-sets");
    const fs::path real = PICQUIZ_RESOURCES_DIR;
    for (const char* set : {"ui", "ui@2x", "ui@3x"}) {
        fs::create_directories(dir / set);
        for (const char* file : {"button.png", "coin.png"}) {
            fs::copy(real / set / file, dir / set / file);
        }
    }
    fs::remove(dir / "ui@3x" / "coin.png");
    DecodingRun run(dir.Path());
    const engine::SpritePtr button = engine::Sprites::Load("ui/button");
    const engine::SpritePtr coin = engine::Sprites::Load("ui/coin");
    ASSERT_NE(button, nullptr);
    ASSERT_NE(coin, nullptr);
    struct Case {
        float pixelsPerUnit;
        int scale;
        const char* coinSet;
    };
    for (const Case& c :
         {Case{96, 1, "ui"}, Case{100, 1, "ui"}, Case{192, 2, "ui@2x"}, Case{200, 2, "ui@2x"},
          Case{288, 3, "ui@2x"}, Case{640, 3, "ui@2x"}, Case{0, 1, "ui"}}) {
        SCOPED_TRACE(c.pixelsPerUnit);
        engine::Sprites::UseArtFor(c.pixelsPerUnit);
        EXPECT_EQ(engine::Sprites::ArtScale(), c.scale);
        EXPECT_FALSE(button->HasPixels() && c.pixelsPerUnit == 192) << "decoded again";
        ASSERT_NE(button->GetImage(), nullptr);
        EXPECT_EQ(button->GetImage()->width, button->Width() * c.scale);
        EXPECT_EQ(button->Width(), 380) << "the same size in the world";
        EXPECT_EQ(
            button->GetImage()->rgba,
            Decoded(dir /
                    (c.scale == 1 ? std::string("ui") : "ui@" + std::to_string(c.scale) + "x") /
                    "button.png"));
        EXPECT_EQ(coin->GetImage()->rgba, Decoded(dir / c.coinSet / "coin.png"));
        // The file a backend that decodes by itself is given: the same set's.
        EXPECT_EQ(fs::path(coin->File()), dir / c.coinSet / "coin.png");
    }
    EXPECT_EQ(engine::Sprites::Solid(2, 2, 0xFFFFFFFFu, "given")->File(), "");
    EXPECT_TRUE(run.log.empty());
}

// A site that ships one dense set and no 1x art (the web page loads only what its device needs):
// the pictures keep their size in the world, and every output draws from the set there is, the
// nearest below it first, else the nearest above.
TEST(SpriteDecodingTest, APictureOfOnlyDenseSetsKeepsItsSizeAndDrawsFromTheSetThereIs) {
    const fs::path real = PICQUIZ_RESOURCES_DIR;
    struct Case {
        std::vector<const char*> sets;  // what the site has of ui/button
        float pixelsPerUnit;
        const char* drawnFrom;
    };
    for (const Case& c : {Case{{"ui@3x"}, 96, "ui@3x"}, Case{{"ui@3x"}, 192, "ui@3x"},
                          Case{{"ui@3x"}, 288, "ui@3x"}, Case{{"ui@2x"}, 96, "ui@2x"},
                          Case{{"ui@2x"}, 288, "ui@2x"}, Case{{"ui@2x", "ui@3x"}, 96, "ui@2x"},
                          Case{{"ui@2x", "ui@3x"}, 288, "ui@3x"}}) {
        SCOPED_TRACE(std::string(c.sets.front()) + " at " + std::to_string(c.pixelsPerUnit));
        const testing_support::ScopedTempDir dir("pq-dense-only");
        for (const char* set : c.sets) {
            fs::create_directories(dir / set);
            fs::copy(real / set / "button.png", dir / set / "button.png");
        }
        DecodingRun run(dir.Path());
        const engine::SpritePtr button = engine::Sprites::Load("ui/button");
        ASSERT_NE(button, nullptr);
        EXPECT_FALSE(button->HasPixels());
        EXPECT_EQ(button->Width(), 380);
        EXPECT_EQ(button->Height(), 130);
        engine::Sprites::UseArtFor(c.pixelsPerUnit);
        ASSERT_NE(button->GetImage(), nullptr);
        EXPECT_EQ(button->GetImage()->rgba, Decoded(dir / c.drawnFrom / "button.png"));
        EXPECT_EQ(engine::Sprites::Load("ui/missing"), nullptr);
        EXPECT_TRUE(run.log.empty()) << run.log.front();
    }
}

// The game's own menu: what it shows has pixels; the dialogs not yet open and the other
// language's logo have none, until they are shown.
TEST(SpriteDecodingTest, HiddenViewsHoldNoPixelsUntilTheyAreShown) {
    testing_support::EngineHarness harness;
    platform::sdl::InstallImageDecoder();
    RegisterScenes(harness.Engine());
    harness.Engine().LoadSceneNow("MainMenu");
    platform::NullBackend backend;
    for (int i = 0; i < 60; ++i) {
        harness.Frames(1);
        backend.ShowFrame(harness.Engine());
    }
    const auto decoded = [](const char* path) { return engine::Sprites::Load(path)->HasPixels(); };
    EXPECT_TRUE(decoded("ui/background"));
    EXPECT_TRUE(decoded("ui/logo_en"));
    EXPECT_FALSE(decoded("ui/logo_ru")) << "the other language's logo";
    EXPECT_FALSE(decoded("ui/panel")) << "the dialogs' panel, no dialog being open";
    const auto* logo = harness.Engine().FindObjectOfType<LocalizedImage>();
    ASSERT_NE(logo, nullptr);
    EXPECT_EQ(logo->ImageDatas().size(), 2u);

    harness.Tap("settingsButton");
    for (int i = 0; i < 30; ++i) {
        harness.Frames(1);
        backend.ShowFrame(harness.Engine());
    }
    EXPECT_TRUE(decoded("ui/panel")) << "shown with the settings dialog";
}

// The start: the first scene's pictures decode on other threads while the window opens, and its
// first frame takes them; what that frame does not show keeps no pixels. A run that ends before
// its first frame waits for those threads.
TEST(SpriteDecodingTest, TheFirstScenesPicturesDecodeAheadOfItsFirstFrame) {
    {
        testing_support::EngineHarness harness;
        platform::sdl::InstallImageDecoder();
        engine::SpritePtr hidden;
        harness.Engine().RegisterScene("First", [&](engine::Scene&) {
            for (const char* path : {"ui/background", "ui/button", "ui/coin", "ui/panel"}) {
                ShowPicture(path);
            }
        });
        harness.Engine().LoadSceneNow("First");
        engine::Sprites::DecodeAhead(harness.Engine());
        // Hidden before the first frame, as a view's Start may hide it.
        hidden = engine::Sprites::Load("ui/panel");
        harness.Find("panel").SetActive(false);
        harness.Frames(1);
        platform::NullBackend backend;
        EXPECT_TRUE(backend.ShowFrame(harness.Engine()));
        for (const char* path : {"ui/background", "ui/button", "ui/coin"}) {
            SCOPED_TRACE(path);
            const engine::SpritePtr sprite = engine::Sprites::Load(path);
            ASSERT_TRUE(sprite->HasPixels());
            EXPECT_EQ(sprite->GetImage()->rgba,
                      Decoded(fs::path(PICQUIZ_RESOURCES_DIR) / (std::string(path) + ".png")));
        }
        EXPECT_FALSE(hidden->HasPixels()) << "decoded ahead, not shown: its pixels went";
        EXPECT_TRUE(harness.LogLines().empty());
    }
    DecodingRun run(PICQUIZ_RESOURCES_DIR);
    engine::Engine engine;
    engine.RegisterScene("First", [](engine::Scene&) {
        for (const char* path : {"ui/background", "ui/icon"}) {
            ShowPicture(path);
        }
    });
    engine.LoadSceneNow("First");
    engine::Sprites::DecodeAhead(engine);
    engine::Sprites::DecodeAhead(engine);  // already on their way: nothing twice
}

// What the last start kept of a picture stands in for decoding it; what is not kept decodes and
// is kept for the next start.
TEST(SpriteDecodingTest, TheFirstScenesPicturesAreReadFromWhatTheLastStartKept) {
    struct Kept final : engine::StartPictures {
        std::vector<std::uint8_t> found;  // the encoded bytes Find knows
        engine::Image image;              // what it gives for them
        std::mutex lock;
        std::vector<std::pair<std::size_t, int>> kept;  // encoded size, width
        std::optional<engine::Image> Find(const std::vector<std::uint8_t>& encoded) override {
            return encoded == found ? std::optional<engine::Image>(image) : std::nullopt;
        }
        void Keep(const std::vector<std::uint8_t>& encoded, const engine::Image& picture) override {
            const std::lock_guard<std::mutex> hold(lock);
            kept.emplace_back(encoded.size(), picture.width);
        }
    };
    const fs::path ui = fs::path(PICQUIZ_RESOURCES_DIR) / "ui";
    auto kept = std::make_shared<Kept>();
    kept->found = *engine::Resources::ReadFile(ui / "button.png");
    kept->image = engine::Image{2, 1, std::vector<std::uint8_t>(8, 42)};
    testing_support::EngineHarness harness;
    platform::sdl::InstallImageDecoder();
    engine::Sprites::SetStartPictures(kept);
    harness.Engine().RegisterScene("First", [&](engine::Scene&) {
        for (const char* path : {"ui/background", "ui/button"}) {
            ShowPicture(path);
        }
    });
    harness.Engine().LoadSceneNow("First");
    engine::Sprites::DecodeAhead(harness.Engine());
    harness.Frames(1);
    platform::NullBackend backend;
    EXPECT_TRUE(backend.ShowFrame(harness.Engine()));
    EXPECT_EQ(engine::Sprites::Load("ui/button")->GetImage()->rgba, kept->image.rgba);
    EXPECT_EQ(engine::Sprites::Load("ui/background")->GetImage()->rgba,
              Decoded(ui / "background.png"));
    const auto backgroundSize = static_cast<std::size_t>(fs::file_size(ui / "background.png"));
    EXPECT_EQ(kept->kept, (std::vector<std::pair<std::size_t, int>>{{backgroundSize, 540}}))
        << "only what it did not find";
}

// The window's icon is used once: its pixels must not stay in the cache for the whole run.
TEST(SpriteDecodingTest, APictureLoadedOnceIsTheSamePictureAndIsNotKept) {
    DecodingRun run(PICQUIZ_RESOURCES_DIR);
    const engine::SpritePtr once = engine::Sprites::LoadOnce("ui/icon");
    ASSERT_NE(once, nullptr);
    const engine::SpritePtr loaded = engine::Sprites::Load("ui/icon");
    ASSERT_NE(loaded, nullptr);
    EXPECT_NE(loaded, once) << "found anew: the first was not cached";
    EXPECT_EQ(loaded->GetImage()->rgba, once->GetImage()->rgba);
    EXPECT_EQ(loaded->Name(), once->Name());
    EXPECT_EQ(engine::Sprites::LoadOnce("ui/icon"), loaded) << "a cached one is shared";
    EXPECT_EQ(engine::Sprites::LoadOnce("ui/missing"), nullptr);
}

// A scene change lets go of the pictures that only the scene that went showed; what the new
// scene shows stays decoded, and a picture let go is decoded again when it is asked for.
TEST(SpriteDecodingTest, ASceneChangeLetsGoOfThePicturesNoViewHolds) {
    testing_support::EngineHarness harness;
    platform::sdl::InstallImageDecoder();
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
    ASSERT_NE(background.lock()->GetImage(), nullptr);

    harness.Engine().LoadSceneNow("Game");
    EXPECT_TRUE(logo.expired()) << "no view shows the logo any more: its pixels go";
    EXPECT_EQ(engine::Sprites::Load("ui/background"), background.lock())
        << "the new scene shows it: kept, not decoded again";
    EXPECT_TRUE(background.lock()->HasPixels());
    EXPECT_EQ(engine::Sprites::ReleaseUnused(), 0u);

    const engine::SpritePtr again = engine::Sprites::Load("ui/logo_en");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->GetImage()->rgba, logoPixels);
    EXPECT_EQ(engine::Sprites::Load("ui/logo_en"), again) << "cached again once asked for";
}

}  // namespace
