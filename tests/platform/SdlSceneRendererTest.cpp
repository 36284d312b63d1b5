#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/Context.h"
#include "engine/DrawList.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Sprite.h"
#include "game/GameSceneController.h"
#include "game/RandomLetter.h"
#include "game/RandomLettersController.h"
#include "platform/sdl/FrameTransform.h"
#include "platform/sdl/SdlHandles.h"
#include "platform/sdl/SdlSceneRenderer.h"
#include "scenes/Scenes.h"
#include "support/EngineHarness.h"

namespace {
using platform::sdl::FrameTransform;
using platform::sdl::SdlPtr;
using platform::sdl::SdlSceneRenderer;

// The scene renderer drawing straight onto a surface (its own blits, fills, picture copies at
// the drawn size, and skipping what a later opaque command paints over) next to the same
// renderer given no surface, which hands every command to SDL's software renderer: that one
// scales, blends and fills everything itself and is the reference. Both draw onto a frame of
// the default window size, in the headless surface's format and in a window surface's.
class SideBySide {
public:
    explicit SideBySide(Uint32 format)
        : direct_(Surface(format)),
          reference_(Surface(format)),
          directRenderer_(SDL_CreateSoftwareRenderer(direct_.get())),
          referenceRenderer_(SDL_CreateSoftwareRenderer(reference_.get())),
          ours_(directRenderer_.get()),
          sdls_(referenceRenderer_.get()) {
        // The pixel bits that show: a window surface's padding byte does not.
        const SDL_PixelFormat& f = *direct_->format;
        visible_ = f.Rmask | f.Gmask | f.Bmask | f.Amask;
    }

    // Draws the list both ways; an empty string when every visible pixel is equal, else where
    // the first one differs and how many do.
    std::string Draw(const engine::DrawList& list) {
        ours_.Draw(list, frame_, direct_.get());
        fromKept_ += ours_.StartedFromKeptLayer() ? 1 : 0;
        sdls_.Draw(list, frame_, nullptr);
        SDL_RenderFlush(directRenderer_.get());
        SDL_RenderFlush(referenceRenderer_.get());
        int differing = 0;
        std::string first;
        for (int y = 0; y < direct_->h; ++y) {
            const auto* a = Row(direct_.get(), y);
            const auto* b = Row(reference_.get(), y);
            for (int x = 0; x < direct_->w; ++x) {
                if (((a[x] ^ b[x]) & visible_) != 0 && differing++ == 0) {
                    first = "at " + std::to_string(x) + "," + std::to_string(y) + ": " + Hex(a[x]) +
                            " drawn, " + Hex(b[x]) + " by SDL";
                }
            }
        }
        if (differing == 0) {
            return {};
        }
        return std::string(SDL_GetPixelFormatName(direct_->format->format)) + ", " +
               std::to_string(differing) + " pixels differ, the first " + first;
    }

    const SdlSceneRenderer& Ours() const { return ours_; }
    // The screen stands still: our renderer lets go of the pictures it draws from copies.
    std::size_t StandStill(const engine::DrawList& list) {
        const std::size_t let = ours_.LetGoOfOriginals(list);
        letGo_ += let;
        return let;
    }
    std::size_t LetGo() const { return letGo_; }
    // How many frames started from the pixels kept under a dialog's backdrop.
    int FromKeptLayer() const { return fromKept_; }

private:
    static SdlPtr<SDL_Surface> Surface(Uint32 format) {
        return SdlPtr<SDL_Surface>(SDL_CreateRGBSurfaceWithFormat(
            0, FrameTransform::DefaultWidth, FrameTransform::DefaultHeight, 32, format));
    }
    static const Uint32* Row(const SDL_Surface* surface, int y) {
        return reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface->pixels) +
                                               static_cast<std::ptrdiff_t>(y) * surface->pitch);
    }
    static std::string Hex(Uint32 pixel) {
        std::array<char, 16> text{};
        SDL_snprintf(text.data(), text.size(), "%08x", pixel);
        return text.data();
    }

    const FrameTransform frame_{FrameTransform::DefaultWidth, FrameTransform::DefaultHeight};
    SdlPtr<SDL_Surface> direct_;
    SdlPtr<SDL_Surface> reference_;
    SdlPtr<SDL_Renderer> directRenderer_;
    SdlPtr<SDL_Renderer> referenceRenderer_;
    SdlSceneRenderer ours_;
    SdlSceneRenderer sdls_;
    Uint32 visible_ = 0;
    int fromKept_ = 0;
    std::size_t letGo_ = 0;
};

constexpr std::array<Uint32, 2> Formats{SDL_PIXELFORMAT_ABGR8888, SDL_PIXELFORMAT_RGB888};

// The game's own scenes as a player meets them: the menu with its settings dialog, the game
// scene as it settles, while tiles fly to their slots, and under the right-answer dialog as it
// opens and stands. Each moment is drawn twice (the second time from the copies the first one
// made, after the pictures drawn through copies let go of their own pixels, as on a screen
// that stands still); under a dialog that stands still, frames start from the pixels kept
// under its backdrop. The frames after each moment need pictures at new sizes again.
TEST(SdlSceneRendererTest, DrawsTheGamesScenesAsSdlsOwnRendererDoes) {
    testing_support::EngineHarness harness;
    RegisterScenes(harness.Engine());
    std::vector<std::unique_ptr<SideBySide>> sides;
    for (const Uint32 format : Formats) {
        sides.push_back(std::make_unique<SideBySide>(format));
    }
    engine::DrawList list;
    const auto check = [&](const std::string& moment, int frames, int every) {
        for (int frame = 0; frame < frames; ++frame) {
            harness.Frames(1);
            if (frame % every != every - 1) {
                continue;
            }
            engine::BuildDrawList(harness.Engine(), list);
            for (const auto& side : sides) {
                for (int pass = 0; pass < 2; ++pass) {
                    if (pass == 1) {
                        side->StandStill(list);
                    }
                    const std::string difference = side->Draw(list);
                    ASSERT_EQ(difference, "") << moment << ", frame " << frame << ", pass " << pass;
                }
            }
        }
    };

    harness.Engine().LoadSceneNow("MainMenu");
    check("the menu", 60, 20);
    harness.Tap("settingsButton");
    check("the settings dialog", 40, 8);
    harness.Tap("closeButton");
    check("the menu again", 40, 20);
    harness.Tap("playButton");
    check("the game scene", 60, 10);

    // The answer, typed by tapping the first free tile of each letter: tiles in flight.
    auto* scene = harness.Engine().FindObjectOfType<GameSceneController>();
    ASSERT_NE(scene, nullptr);
    std::u16string answer;
    for (const auto& word : scene->LocalizedWords()) {
        answer += word;
    }
    for (const char16_t letter : answer) {
        const BoundLetters bound = scene->BoundedLetters();
        for (const auto& handle : scene->RandomLetters()->Letters()) {
            const RandomLetter* tile = handle.Get();
            if (tile && tile->Letter() == letter && !bound.ContainsValue(*tile)) {
                harness.Tap(tile->gameObject());
                break;
            }
        }
        check("typing the answer", 6, 3);
    }
    ASSERT_EQ(harness.DialogStack(), std::vector<std::string>{"RightResultDialog"});
    check("the right-answer dialog", 180, 15);
    for (const auto& side : sides) {
        EXPECT_GT(side->Ours().Pictures().ScaledCount(), 0u);
        EXPECT_GT(side->FromKeptLayer(), 10);
        EXPECT_GT(side->LetGo(), 10u) << "pictures let go of their own pixels, and came back";
    }
}

// A picture of random pixels: opaque, clear and see-through ones in patches, opaque through, or
// opaque but for its first and last rows' ends (rounded corners).
engine::SpritePtr RandomPicture(std::mt19937& random, int index) {
    auto image = std::make_shared<engine::Image>();
    image->width = 8 + static_cast<int>(random() % 120);
    image->height = 8 + static_cast<int>(random() % 120);
    const auto kind = random() % 4;
    const bool opaque = kind == 0 || kind == 3;
    image->rgba.resize(static_cast<std::size_t>(image->width * image->height) * 4);
    for (std::size_t i = 0; i < image->rgba.size(); i += 4) {
        for (std::size_t c = 0; c < 3; ++c) {
            image->rgba[i + c] = static_cast<std::uint8_t>(random());
        }
        const auto patch = (i / 4 / 7) % 3;
        image->rgba[i + 3] = opaque       ? 255
                             : patch == 0 ? 255
                             : patch == 1 ? 0
                                          : static_cast<std::uint8_t>(random());
        const auto x = static_cast<int>(i / 4) % image->width;
        const auto y = static_cast<int>(i / 4) / image->width;
        const int edge = std::min(y, image->height - 1 - y);
        if (kind == 3 && edge < 3 && (x < 3 - edge || x >= image->width - 3 + edge)) {
            image->rgba[i + 3] = static_cast<std::uint8_t>(edge * 80);
        }
    }
    return std::make_shared<engine::Sprite>("picture" + std::to_string(index), std::move(image));
}

float Uniform(std::mt19937& random, float low, float high) {
    return std::uniform_real_distribution<float>(low, high)(random);
}

engine::Color RandomColour(std::mt19937& random) {
    // White and opaque often, as most of the game's views are.
    if (random() % 2 == 0) {
        return {1, 1, 1, random() % 2 == 0 ? 1.0f : Uniform(random, 0, 1)};
    }
    return {Uniform(random, 0, 1), Uniform(random, 0, 1), Uniform(random, 0, 1),
            random() % 3 == 0 ? 1.0f : Uniform(random, 0, 1)};
}

// A frame of the kinds of commands a scene makes, at sizes and places no scene has yet: a
// background (tinted by `background`), pictures at many sizes (some at their own, some over the
// frame's edges), opaque and see-through rectangles that cover others, texts, a dim backdrop
// of bands across the frame with more on top of it, and a clip that cuts into some of them.
void RandomFrame(std::mt19937& random, const std::vector<engine::SpritePtr>& pictures,
                 engine::DrawList& list, engine::Color background = {1, 1, 1, 1}) {
    list.Clear();
    list.AddClip(engine::CameraView);
    const engine::Rect view = engine::CameraView;
    list.AddSprite(view, *pictures[0], background);
    for (int i = 0; i < 40; ++i) {
        if (i == 25 && random() % 2 == 0) {
            const float split = Uniform(random, view.y, view.y + view.height);
            list.AddRect({view.x, view.y, view.width, split - view.y}, {0, 0, 0, 0.6f});
            list.AddRect({view.x, split, view.width, view.y + view.height - split},
                         {0, 0, 0.1f, 0.3f});
        }
        const float w = Uniform(random, 0.05f, 4.0f);
        const float h = Uniform(random, 0.05f, 4.0f);
        const engine::Rect rect{Uniform(random, view.x - 1, view.x + view.width),
                                Uniform(random, view.y - 1, view.y + view.height), w, h};
        switch (random() % 5) {
            case 0:
                list.AddRect(rect, RandomColour(random));
                break;
            case 1:
            case 2: {
                const auto& picture = *pictures[1 + random() % (pictures.size() - 1)];
                // Its own size in pixels now and then.
                const engine::Rect own{rect.x, rect.y, static_cast<float>(picture.Width()) / 96.0f,
                                       static_cast<float>(picture.Height()) / 96.0f};
                list.AddSprite(random() % 3 == 0 ? own : rect, picture, RandomColour(random));
                break;
            }
            case 3:
                list.AddText(rect, random() % 2 == 0 ? "Question 12" : "ЖВЁ ok", h / 2,
                             static_cast<engine::TextAlignment>(random() % 3), random() % 2 == 0,
                             RandomColour(random));
                break;
            default:
                if (i == 20) {
                    list.AddClip({-2.0f, -3.0f, 3.3f, 5.1f});
                }
                break;
        }
    }
}

TEST(SdlSceneRendererTest, DrawsRandomFramesAsSdlsOwnRendererDoes) {
    engine::Context context;
    engine::Debug::SetSink([](const std::string&) {});
    engine::Resources::SetRoot(PICQUIZ_RESOURCES_DIR);
    std::mt19937 random(2024);
    std::vector<engine::SpritePtr> pictures;
    for (int i = 0; i < 12; ++i) {
        pictures.push_back(RandomPicture(random, i));
    }
    engine::DrawList list;
    for (const Uint32 format : Formats) {
        SideBySide side(format);
        for (int scene = 0; scene < 12; ++scene) {
            // Three times alike (the third starts from what the second kept under a backdrop),
            // then with the background tinted: what lies under the backdrop changed, so what
            // was kept must not be used.
            const std::mt19937 before = random;
            for (int pass = 0; pass < 4; ++pass) {
                std::mt19937 again = before;
                RandomFrame(again, pictures, list,
                            pass < 3 ? engine::Color{1, 1, 1, 1} : engine::Color{1, 0.5f, 1, 1});
                random = again;
                ASSERT_EQ(side.Draw(list), "") << "frame " << scene << ", pass " << pass;
            }
        }
        EXPECT_GT(side.Ours().Pictures().ScaledCount(), 0u);
        EXPECT_GT(side.FromKeptLayer(), 0);
    }
}

}  // namespace
