/*
 * Covers the way from the window to the game and back: FrameTransform's letterboxing, SDL events
 * becoming engine input, and scenes becoming pixels. The input tests push events into SDL's queue,
 * let PollEvents translate them and then read engine::Input. The drawing tests build a scene, run
 * one frame of the harness and look at what ShowFrame returns or at single pixels of a screenshot.
 * The world is 5.625 by 10 units with y upwards, so the default frame of 540 x 960 has 96 pixels a
 * unit.
 */
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <thread>
#include <tuple>
#include <vector>

#include "engine/Application.h"
#include "engine/Input.h"
#include "engine/Resources.h"
#include "engine/Ui.h"
#include "engine/WakeUp.h"
#include "platform/sdl/FrameTransform.h"
#include "platform/sdl/SdlBackend.h"
#include "platform/sdl/SdlImageDecoder.h"
#include "support/EngineHarness.h"
#include "support/ScopedTempDir.h"

namespace {
namespace fs = std::filesystem;
using platform::sdl::FrameTransform;
using platform::sdl::SdlBackend;

TEST(FrameTransformTest, LetterboxesTheFrameAndMapsBothWays) {
    struct Case {
        int width, height;
        int x, y, w, h;
    };
    // The frame is the largest 9:16 area that fits, centred. For 1080 x 960 the height decides:
    // 960 * 9/16 = 540 wide, with (1080 - 540) / 2 = 270 to the left. For 301 x 100 both results
    // are cut to whole pixels: 56.25 becomes 56, and (301 - 56) / 2 = 122.5 becomes 122.
    const std::vector<Case> cases = {
        {540, 960, 0, 0, 540, 960},      // the frame itself: 96 px a unit
        {1080, 960, 270, 0, 540, 960},   // too wide: bars left and right
        {540, 1200, 0, 120, 540, 960},   // too tall: bars above and below
        {1080, 1920, 0, 0, 1080, 1920},  // twice the size
        {301, 100, 122, 0, 56, 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        const FrameTransform frame(c.width, c.height);
        EXPECT_EQ(frame.X(), c.x);
        EXPECT_EQ(frame.Y(), c.y);
        EXPECT_EQ(frame.Width(), c.w);
        EXPECT_EQ(frame.Height(), c.h);
        EXPECT_FLOAT_EQ(frame.PixelsPerUnit(), static_cast<float>(c.h) / 10.0f);
        // The frame's corners are the camera's corners.
        const engine::Vec2 topLeft =
            frame.ToWorld({static_cast<float>(c.x), static_cast<float>(c.y)});
        // The factor after 5.625 / 2 corrects for a width cut to whole pixels. It is 1 for 540 x
        // 960; for 56 x 100 it gives -2.8, which is half of 56 pixels at 10 pixels a unit.
        EXPECT_NEAR(topLeft.x,
                    -5.625f / 2 * static_cast<float>(c.w) * 16 / 9 / static_cast<float>(c.h),
                    1e-4f);
        EXPECT_NEAR(topLeft.y, 5.0f, 1e-4f);
        // Converting to pixels and back must not round to whole pixels, or the small tolerance
        // would fail.
        const engine::Vec2 back = frame.ToWorld(frame.ToPixels({1.25f, -3.5f}));
        EXPECT_NEAR(back.x, 1.25f, 1e-4f);
        EXPECT_NEAR(back.y, -3.5f, 1e-4f);
    }
}

// The window starts at the default size where it fits with its title bar, else as large a 9:16
// window as fits.
TEST(FrameTransformTest, TheWindowStartsAtASizeThatFitsTheScreen) {
    struct Case {
        int usableWidth, usableHeight;
        int width, height;
    };
    // 64 pixels are kept free for the title bar: of 728 usable, 664 remain, and 664 * 9/16 = 373.5
    // is cut to 373. At 1023 the default misses by one pixel and becomes 539 x 959. At 300 wide
    // the width decides: 300 * 16/9 = 533.3, cut to 533.
    const std::vector<Case> cases = {
        {1920, 1080, 540, 960},                         // fits
        {1024, 1024, 540, 960},                         // just: 960 + 64
        {1366, 728, 373, 664},                          // a small laptop under its task bar
        {1280, 1023, 539, 959}, {300, 1080, 300, 533},  // narrower than 9:16
        {0, 0, 540, 960},                               // no display known
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.usableWidth) + "x" + std::to_string(c.usableHeight));
        const auto [width, height] = FrameTransform::StartWindowSize(c.usableWidth, c.usableHeight);
        EXPECT_EQ(width, c.width);
        EXPECT_EQ(height, c.height);
        // The floor of 540 is there for the case without a display, whose usable width is 0.
        EXPECT_LE(width, std::max(c.usableWidth, 540));
    }
}

// Queues a left-button event in window pixels; nothing reaches the game before the next
// PollEvents. The event starts zeroed, so fields not set here are 0.
void PushMouse(Uint32 type, int x, int y) {
    SDL_Event event{};
    event.type = type;
    event.button.which = 0;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.button.x = x;
    event.button.y = y;
    SDL_PushEvent(&event);
}

// A repeat other than 0 marks the event as one that a held key produces.
void PushKey(Uint32 type, SDL_Keycode key, Uint8 repeat = 0) {
    SDL_Event event{};
    event.type = type;
    event.key.keysym.sym = key;
    event.key.repeat = repeat;
    SDL_PushEvent(&event);
}

// SDL keeps the text in a fixed array inside the event; a longer text would be cut to fit, still
// ending in a null.
void PushText(const char* text) {
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    SDL_strlcpy(event.text.text, text, sizeof(event.text.text));
    SDL_PushEvent(&event);
}

TEST(SdlBackendTest, ClicksInAResizedWindowLandOnTheirWorldPointAndKeysBecomeInput) {
    testing_support::EngineHarness harness;
    SdlBackend backend(SdlBackend::Options{false, 540, 960, "test"});  // the dummy driver's window
    // The resize is polled and the input reset before the test's own events, so that nothing left
    // from opening or resizing is counted.
    backend.ResizeWindow(1080, 960);
    backend.PollEvents();
    engine::Input::Reset();
    ASSERT_EQ(backend.Transform().X(), 270);

    // 96 px a unit, the frame's centre at (540, 480).
    PushMouse(SDL_MOUSEBUTTONDOWN, 540 + 96, 480 + 192);
    // Window pixel (270, 0) is the top left corner of the frame, not of the window, so it has to
    // land on (-2.8125, 5).
    PushMouse(SDL_MOUSEBUTTONUP, 270, 0);
    PushKey(SDL_KEYDOWN, SDLK_ESCAPE);
    backend.PollEvents();
    const auto pointers = engine::Input::TakePointerEvents();
    ASSERT_EQ(pointers.size(), 2u);
    EXPECT_EQ(pointers[0].phase, engine::PointerPhase::Down);
    // The press at (636, 672) is 96 pixels right of the centre and 192 below it: 1 unit to the
    // right and, as world y points up, -2.
    EXPECT_NEAR(pointers[0].position.x, 1.0f, 1e-3f);
    EXPECT_NEAR(pointers[0].position.y, -2.0f, 1e-3f);
    EXPECT_EQ(pointers[1].phase, engine::PointerPhase::Up);
    EXPECT_NEAR(pointers[1].position.x, -5.625f / 2, 1e-3f);
    EXPECT_NEAR(pointers[1].position.y, 5.0f, 1e-3f);
    EXPECT_TRUE(engine::Input::GetKeyDown(engine::Key::Escape));

    // Keys and text in the order they came; a held key repeats only as Backspace, the keys the
    // game does not know and F11 (the window's own) are not input.
    engine::Input::EndFrame();
    PushKey(SDL_KEYDOWN, SDLK_RETURN);
    PushKey(SDL_KEYDOWN, SDLK_RETURN, 1);
    PushKey(SDL_KEYUP, SDLK_KP_ENTER);
    // The two bytes are one Cyrillic letter in UTF-8 and must arrive together as one text event.
    PushText("\xD0\xB6");
    PushKey(SDL_KEYDOWN, SDLK_a);
    PushKey(SDL_KEYDOWN, SDLK_SPACE);
    PushKey(SDL_KEYDOWN, SDLK_BACKSPACE);
    PushKey(SDL_KEYDOWN, SDLK_BACKSPACE, 1);
    PushKey(SDL_KEYDOWN, SDLK_F11);
    PushKey(SDL_KEYUP, SDLK_F11);
    backend.PollEvents();
    using engine::Key;
    using engine::KeyPhase;
    std::vector<std::string> keys;
    // Writes each event as a short string: the text itself, or the key's number with "v" for down
    // and "^" for up.
    for (const engine::KeyEvent& key : engine::Input::KeyEvents()) {
        keys.push_back(key.phase == KeyPhase::Text ? key.text
                                                   : std::to_string(static_cast<int>(key.key)) +
                                                         (key.phase == KeyPhase::Down ? "v" : "^"));
    }
    // Return down is 1v and its repeat is dropped; the keypad's Enter counts as the same key,
    // hence 1^. Then come the letter, 3v for Space, and 2v twice because Backspace may repeat. The
    // letter key and F11 leave nothing.
    EXPECT_EQ(keys, (std::vector<std::string>{"1v", "1^", "\xD0\xB6", "3v", "2v", "2v"}));
    EXPECT_TRUE(backend.Fullscreen()) << "F11 switches the window to fullscreen";
    PushKey(SDL_KEYDOWN, SDLK_F11);
    backend.PollEvents();
    EXPECT_FALSE(backend.Fullscreen()) << "and back";

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    backend.PollEvents();
    EXPECT_TRUE(engine::Application::QuitRequested());
}

// A window that lost its frame (uncovered, resized) gets it again though the scene stands still;
// a WakeUp from another thread ends a wait for events.
TEST(SdlBackendTest, AWindowThatLostItsFrameIsDrawnAgainAndAWakeUpEndsAWait) {
    testing_support::EngineHarness harness;
    harness.Engine().RegisterScene("Still", [](engine::Scene&) {
        engine::CreateObject("panel").AddComponent<engine::ImageView>();
    });
    harness.Engine().LoadSceneNow("Still");
    harness.Frames(1);
    SdlBackend backend(SdlBackend::Options{false, 540, 960, "test"});
    // Takes the events of the new window off the queue first, as they could ask for another frame
    // later.
    backend.PollEvents();
    // ShowFrame returns whether it drew: the first frame is drawn, the second is not, because
    // nothing has changed.
    EXPECT_TRUE(backend.ShowFrame(harness.Engine()));
    EXPECT_FALSE(backend.ShowFrame(harness.Engine()));

    SDL_Event exposed{};
    exposed.type = SDL_WINDOWEVENT;
    exposed.window.event = SDL_WINDOWEVENT_EXPOSED;
    SDL_PushEvent(&exposed);
    backend.PollEvents();
    EXPECT_TRUE(backend.ShowFrame(harness.Engine())) << "uncovered";
    // One uncovering pays for one frame; the request must not stay set.
    EXPECT_FALSE(backend.ShowFrame(harness.Engine()));
    backend.ResizeWindow(700, 960);
    backend.PollEvents();
    EXPECT_TRUE(backend.ShowFrame(harness.Engine())) << "resized";
    EXPECT_FALSE(backend.ShowFrame(harness.Engine()));

    // Without the wake-up the wait would last its whole minute.
    const Uint64 start = SDL_GetTicks64();
    // The wake function is fetched here, on the test's own thread, and copied into the new one.
    // The delay gives the wait below time to begin.
    std::thread waker([wake = engine::WakeUp::Current()] {
        SDL_Delay(50);
        wake();
    });
    backend.WaitEvents(60.0);
    waker.join();
    // Half of the minute is far more than the 50 ms delay, so a slow machine passes, yet a wait
    // that ran its full time fails.
    EXPECT_LT(SDL_GetTicks64() - start, 30'000u);
}

// An output of twice the frame's pixels draws the art of twice the pixels, and back.
TEST(SdlBackendTest, TheArtSetFollowsTheOutputsDensity) {
    testing_support::EngineHarness harness;
    platform::sdl::InstallImageDecoder();
    engine::SpritePtr tile = engine::Sprites::Load("ui/tile");
    ASSERT_NE(tile, nullptr);
    harness.Engine().RegisterScene("Tile", [&](engine::Scene&) {
        engine::CreateObject("tile").AddComponent<engine::SpriteView>().SetSprite(tile);
    });
    harness.Engine().LoadSceneNow("Tile");
    harness.Frames(1);
    // The scale is the output's height over 960: 1920 gives 2, 960 gives 1 and 2880 gives 3. The
    // order goes down as well as up, so a set once chosen has to be given back.
    for (const auto& [width, height, scale] :
         {std::tuple{1080, 1920, 2}, std::tuple{540, 960, 1}, std::tuple{1620, 2880, 3}}) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        SdlBackend backend(SdlBackend::Options{true, width, height});
        EXPECT_TRUE(backend.ShowFrame(harness.Engine()));
        EXPECT_EQ(engine::Sprites::ArtScale(), scale);
        ASSERT_NE(tile->GetImage(), nullptr);
        // The sprite keeps its own width whatever the art set; the loaded image is what grows.
        EXPECT_EQ(tile->GetImage()->width, tile->Width() * scale);
    }
}

// Renders a scene headless and reads the screenshot back.
class SdlRenderTest : public ::testing::Test {
protected:
    SdlRenderTest() : backend_(SdlBackend::Options{true}) {}

    // Runs one frame after loading, so the scene has been updated once before anything is drawn.
    void Load(engine::Engine::SceneBuilder builder) {
        harness_.Engine().RegisterScene("Test", std::move(builder));
        harness_.Engine().LoadSceneNow("Test");
        harness_.Frames(1);
    }
    // Goes through the PNG on disk, so it tests the saved screenshot too. If that does not decode,
    // the image is empty and the lookup in At throws, which fails the test.
    engine::Image Shot() {
        backend_.Render();
        EXPECT_TRUE(backend_.SaveScreenshot(file_.string()));
        std::ifstream in(file_, std::ios::binary);
        const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                              std::istreambuf_iterator<char>());
        auto image = platform::sdl::DecodeImage(bytes);
        return image ? *image : engine::Image{};
    }
    // Gives red, green and blue at a world point, without alpha. It uses the default frame, so it
    // suits screenshots of 540 x 960: the world's centre is pixel (270, 480), at index (480 * 540
    // + 270) * 4 = 1037880.
    static std::vector<int> At(const engine::Image& image, engine::Vec2 world) {
        const engine::Vec2 p = FrameTransform().ToPixels(world);
        const auto index = (static_cast<std::size_t>(p.y) * static_cast<std::size_t>(image.width) +
                            static_cast<std::size_t>(p.x)) *
                           4;
        return {image.rgba.at(index), image.rgba.at(index + 1), image.rgba.at(index + 2)};
    }

    // Declaration order matters: the harness is built before the backend and outlives it, and
    // file_ is made from dir_.
    testing_support::EngineHarness harness_;
    SdlBackend backend_;
    testing_support::ScopedTempDir dir_{"picquiz-render"};
    const fs::path file_ = dir_ / "shot.png";
};

// Makes a plain rectangle of one unit, 96 x 96 pixels in the default frame, as an ImageView
// without a sprite shows its colour. Later boxes under the same parent are drawn on top.
engine::GameObject& Box(const std::string& name, engine::Vec3 at, engine::Color color,
                        engine::GameObject* parent = nullptr) {
    engine::GameObject& box = engine::CreateObject(name, parent);
    box.SetLocalPosition(at);
    box.SetSize(1.0f, 1.0f);
    box.AddComponent<engine::ImageView>().SetColor(color);
    return box;
}

TEST_F(SdlRenderTest, DrawsInHierarchyOrderDimsDisabledButtonsAndHidesZeroScales) {
    Load([](engine::Scene&) {
        Box("red", {-1.5f, 2.0f, 0}, {1, 0, 0, 1});
        Box("blueOnTop", {-1.0f, 2.0f, 0}, {0, 0, 1, 1});  // overlaps red's right half
        Box("disabled", {1.5f, 2.0f, 0}, {1, 1, 1, 1})
            .AddComponent<engine::Button>()
            .SetInteractable(false);
        Box("hidden", {-1.5f, -2.0f, 0}, {1, 1, 1, 1}).SetLocalScale({0, 0, 1});
        Box("mirrored", {1.5f, -2.0f, 0}, {1, 1, 1, 1}).SetLocalScale({-1, 1, 1});
        auto& sprite = engine::CreateObject("sprite").AddComponent<engine::SpriteView>();
        // 100 pixels of a sprite are one unit. Scaled by 2 in x it reaches from -1 to 1, so 0.9 is
        // green and 1.1 black; its height of 0.5 ends at -4.25, so -4.3 is black.
        sprite.SetSprite(engine::Sprites::Solid(100, 50, 0x00FF00FFu, "green"));  // 1 x 0.5 units
        sprite.gameObject().SetLocalPosition({0.0f, -4.0f, 0});
        sprite.gameObject().SetLocalScale({2.0f, 1.0f, 1.0f});
    });
    const engine::Image shot = Shot();
    ASSERT_EQ(shot.width, 540);
    // Red covers x from -2 to -1 and blue from -1.5 to -0.5: -1.8 lies in red alone, while -1.2
    // lies in both and shows the later box.
    EXPECT_EQ(At(shot, {-1.8f, 2.0f}), (std::vector<int>{255, 0, 0}));
    EXPECT_EQ(At(shot, {-1.2f, 2.0f}), (std::vector<int>{0, 0, 255}));
    // White at 0.6 grey and 0.6 alpha over black.
    const auto dim = At(shot, {1.5f, 2.0f});
    // 255 * 0.6 * 0.6 = 91.8; the tolerance leaves room for rounding in the blend.
    EXPECT_NEAR(dim[0], 92, 3);
    EXPECT_EQ(dim[0], dim[2]);
    EXPECT_EQ(At(shot, {-1.5f, -2.0f}), (std::vector<int>{0, 0, 0}));
    // A negative scale draws nothing, just like a scale of zero; it does not mirror the box.
    EXPECT_EQ(At(shot, {1.5f, -2.0f}), (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(At(shot, {0.9f, -4.0f}), (std::vector<int>{0, 255, 0}))
        << "two units wide with its scale";
    EXPECT_EQ(At(shot, {1.1f, -4.0f}), (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(At(shot, {0.0f, -4.3f}), (std::vector<int>{0, 0, 0}));
}

TEST_F(SdlRenderTest, ImagesMultiplyTheirColourAndKeepTheirAspectWhenAsked) {
    Load([](engine::Scene&) {
        auto& tinted = Box("tinted", {-1.5f, 0, 0}, {1.0f, 0.5f, 0.0f, 1.0f});
        tinted.GetComponent<engine::ImageView>()->SetSprite(
            engine::Sprites::Solid(4, 4, 0xFFFFFFFFu, "white"));
        auto& wide = Box("wide", {1.5f, 0, 0}, {1, 1, 1, 1});
        wide.SetSize(2.0f, 2.0f);
        auto* view = wide.GetComponent<engine::ImageView>();
        view->SetSprite(engine::Sprites::Solid(200, 100, 0xFFFFFFFFu, "wide"));
        view->SetPreserveAspect(true);
    });
    const engine::Image shot = Shot();
    // White times the tint gives the tint: 0.5 * 255 = 127.5, which is rounded up to 128.
    EXPECT_EQ(At(shot, {-1.5f, 0}), (std::vector<int>{255, 128, 0}));
    EXPECT_EQ(At(shot, {1.5f, 0.4f}), (std::vector<int>{255, 255, 255}));
    // A 200 x 100 picture fits a 2 x 2 box as 2 x 1, reaching 0.5 up and down from the centre: 0.4
    // is inside and 0.6 is outside.
    EXPECT_EQ(At(shot, {1.5f, 0.6f}), (std::vector<int>{0, 0, 0})) << "2 x 1 inside 2 x 2";
}

// Black is drawn only where a frame does not cover itself with opaque pixels: nothing of the
// frame before may show through, whether the frame starts with an opaque canvas (rectangle or
// picture), a see-through one, or none.
TEST_F(SdlRenderTest, NothingOfTheFrameBeforeShowsThroughTheNext) {
    Load([](engine::Scene&) {
        Box("stale", {1.0f, 1.0f, 0}, {1, 0, 0, 1});
        Box("canvas", {}, {0, 0, 1, 1}).SetSize(5.625f, 10.0f);
        Box("spot", {-1.0f, -1.0f, 0}, {0, 1, 0, 1});
    });
    ASSERT_EQ(At(Shot(), {1.0f, 1.0f}), (std::vector<int>{0, 0, 255})) << "the canvas is on top";
    // Moving the red box last shows that it does draw at the probed point; otherwise the checks
    // below could pass without it.
    engine::GameObject& stale = harness_.Find("stale");
    stale.SetAsLastSibling();
    ASSERT_EQ(At(Shot(), {1.0f, 1.0f}), (std::vector<int>{255, 0, 0}));
    // From here the canvas is drawn first and the green spot above it, while the red box appears
    // just for the frame before each check.
    engine::GameObject& canvas = harness_.Find("canvas");
    canvas.SetAsFirstSibling();
    stale.SetActive(false);
    const struct {
        const char* name;
        engine::SpritePtr sprite;
        engine::Color color;
        float height;         // of the canvas; 10 covers the frame
        engine::Vec2 probe;   // where the red box was, or above a canvas that falls short
        std::vector<int> at;  // what shows there
    } cases[] = {
        {"opaque rectangle", nullptr, {0, 0, 1, 1}, 10.0f, {1.0f, 1.0f}, {0, 0, 255}},
        {"opaque picture",
         engine::Sprites::Solid(8, 8, 0x0000FFFFu, "blue"),
         {1, 1, 1, 1},
         10.0f,
         {1.0f, 1.0f},
         {0, 0, 255}},
        {"see-through picture",
         engine::Sprites::Solid(8, 8, 0x0000FF00u, "clear"),
         {1, 1, 1, 1},
         10.0f,
         {1.0f, 1.0f},
         {0, 0, 0}},
        {"see-through rectangle", nullptr, {0, 0, 1, 0.5f}, 10.0f, {1.0f, 1.0f}, {0, 0, 128}},
        {"opaque picture short of the top",
         engine::Sprites::Solid(8, 8, 0x0000FFFFu, "short"),
         {1, 1, 1, 1},
         9.9f,
         {1.0f, 4.99f},
         {0, 0, 0}},
    };
    // Half-transparent blue over black gives 128. The short canvas is 9.9 units high and ends at
    // 4.95, so the probe at 4.99 lies in the strip it leaves free and must be black.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* view = canvas.GetComponent<engine::ImageView>();
        view->SetSprite(c.sprite);
        view->SetColor(c.color);
        canvas.SetSize(5.625f, c.height);
        // One frame with the red box on top where the probe is, then one without it.
        stale.SetLocalPosition({c.probe.x, c.probe.y, 0.0f});
        stale.SetActive(true);
        // Puts red into the frame before, so anything left over would be seen in the next one.
        ASSERT_EQ(At(Shot(), c.probe), (std::vector<int>{255, 0, 0}));
        stale.SetActive(false);
        const engine::Image shot = Shot();
        EXPECT_EQ(At(shot, c.probe), c.at);
        // The spot has to survive: black is laid under the frame's contents, not over them.
        EXPECT_EQ(At(shot, {-1.0f, -1.0f}), (std::vector<int>{0, 255, 0}));
    }
}

TEST_F(SdlRenderTest, StaticTextsAreRenderedOnceAndFollowTheirAlignment) {
    Load([](engine::Scene&) {
        for (auto [name, alignment, y] :
             {std::tuple{"left", engine::TextAlignment::Left, 2.0f},
              std::tuple{"right", engine::TextAlignment::Right, 0.0f}}) {
            auto& o = engine::CreateObject(name);
            o.SetLocalPosition({0, y, 0});
            // The box is 5 units wide around x = 0, so its edges are at -2.5 and 2.5, and ink near
            // one edge tells the alignment.
            o.SetSize(5.0f, 1.0f);
            auto& text = o.AddComponent<engine::TextView>();
            text.SetText("Ёж");
            text.SetFontSize(0.6f);
            text.SetAlignment(alignment);
        }
    });
    const engine::Image shot = Shot();
    // Samples a single row of pixels in steps of 0.02 units, about 2 pixels, and counts the bright
    // ones. It shows where there is ink, not how much.
    auto inkBetween = [&](float y, float fromX, float toX) {
        int ink = 0;
        for (float x = fromX; x < toX; x += 0.02f) {
            ink += At(shot, {x, y})[0] > 128 ? 1 : 0;
        }
        return ink;
    };
    EXPECT_GT(inkBetween(2.0f, -2.5f, -1.5f), 0);
    EXPECT_EQ(inkBetween(2.0f, 0.0f, 2.5f), 0);
    EXPECT_EQ(inkBetween(0.0f, -2.5f, 0.0f), 0);
    EXPECT_GT(inkBetween(0.0f, 1.5f, 2.5f), 0);

    // The two texts have one cache entry each, and drawing them again adds none.
    EXPECT_EQ(backend_.CachedTextCount(), 2u);
    backend_.Render();
    backend_.Render();
    EXPECT_EQ(backend_.CachedTextCount(), 2u);
    harness_.Find("left").GetComponent<engine::TextView>()->SetText("Ёжик");
    backend_.Render();
    // The changed text gets an entry of its own while the two earlier ones are still kept, so the
    // count goes to 3.
    EXPECT_EQ(backend_.CachedTextCount(), 3u);
}

TEST_F(SdlRenderTest, ABrokenFontIsNamedInTheLogWithTheReason) {
    const testing_support::ScopedTempDir root("pq-fonts");
    // 4096 equal bytes are no font, so the file is found but cannot be opened as one.
    const fs::path font = root.Write("fonts/Broken.ttf", std::string(4096, '\x5a'));
    engine::Resources::SetRoot(root.Path());
    Load([](engine::Scene&) {
        auto& o = engine::CreateObject("text");
        o.SetSize(5.0f, 1.0f);
        o.AddComponent<engine::TextView>().SetText("Ёж");
    });
    backend_.Render();
    // Points back at the real resources before the temporary folder is removed at the end of the
    // test.
    engine::Resources::SetRoot(PICQUIZ_RESOURCES_DIR);
    const auto& log = harness_.LogLines();
    // The fixed text around the path is 33 characters long, so a line longer than the path plus 34
    // carries at least two characters of reason. Its wording is left open.
    EXPECT_NE(std::find_if(log.begin(), log.end(),
                           [&](const std::string& line) {
                               return line.rfind(
                                          "[SdlText] cannot open the font " + font.string() + ": ",
                                          0) == 0 &&
                                      line.size() > font.string().size() + 34;
                           }),
              log.end());
}

}  // namespace
