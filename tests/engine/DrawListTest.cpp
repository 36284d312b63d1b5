// What a scene draws, read from the null backend's record of the frame: no pixels needed.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/DrawList.h"
#include "engine/GameObject.h"
#include "engine/Sprite.h"
#include "engine/Ui.h"
#include "platform/null/NullBackend.h"
#include "support/EngineHarness.h"

namespace {
using engine::Color;
using engine::DrawCommand;
using engine::GameObject;
using Kind = engine::DrawCommand::Kind;

// One command a frame should hold. For a Clip entry only the kind and the rectangle matter, since
// ExpectFrame compares neither its colour nor its text.
struct Expected {
    Kind kind;
    engine::Rect rect;
    Color color;
    std::string text;  // Text: the characters; Sprite: the sprite's name
};

// Compares command by command in list order, so the drawing order is checked too. The size
// assertion is fatal and leaves this function on a mismatch, which keeps the indexing below in
// range.
void ExpectFrame(const engine::DrawList& list, const std::vector<Expected>& expected) {
    ASSERT_EQ(list.Commands().size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE("command " + std::to_string(i));
        const DrawCommand& got = list.Commands()[i];
        const Expected& want = expected[i];
        EXPECT_EQ(got.kind, want.kind);
        EXPECT_FLOAT_EQ(got.rect.x, want.rect.x);
        EXPECT_FLOAT_EQ(got.rect.y, want.rect.y);
        EXPECT_FLOAT_EQ(got.rect.width, want.rect.width);
        EXPECT_FLOAT_EQ(got.rect.height, want.rect.height);
        if (want.kind != Kind::Clip) {
            EXPECT_EQ(got.color, want.color);
        }
        if (want.kind == Kind::Text) {
            EXPECT_EQ(list.TextOf(got), want.text);
        }
        if (want.kind == Kind::Sprite) {
            // Fatal, because the next line reads the name through this pointer.
            ASSERT_NE(got.sprite, nullptr);
            EXPECT_EQ(got.sprite->Name(), want.text);
        }
    }
}

// Gives an object a place, a size and a plain coloured image, which is enough to make it draw a
// rectangle.
GameObject& Panel(const std::string& name, engine::Vec3 at, float w, float h, Color color,
                  GameObject* parent = nullptr) {
    GameObject& panel = engine::CreateObject(name, parent);
    panel.SetLocalPosition(at);
    panel.SetSize(w, h);
    panel.AddComponent<engine::ImageView>().SetColor(color);
    return panel;
}

// Runs the whole path from scene builder to draw list: the scene is registered, loaded and stepped
// once, then rendered by the null backend, whose last frame is compared with the expected
// commands.
TEST(DrawListTest, ASmallSceneDrawsInHierarchyOrderWithItsColoursTextsAndPlaces) {
    testing_support::EngineHarness harness;
    harness.Engine().RegisterScene("Small", [](engine::Scene&) {
        GameObject& canvas = Panel("canvas", {}, 5.625f, 10.0f, {0.1f, 0.2f, 0.3f, 1.0f});
        // A button that takes no clicks: its image is dimmed, its label is not.
        GameObject& button =
            Panel("button", {0.0f, -1.0f, 0.0f}, 2.0f, 1.0f, {1.0f, 0.5f, 0.0f, 1.0f}, &canvas);
        button.AddComponent<engine::Button>().SetInteractable(false);
        GameObject& label = engine::CreateObject("label", &button);
        label.SetSize(2.0f, 1.0f);
        // The label sits at the button's place, y = -1, and its scale turns 2 x 1 into 3 x 1.5,
        // hence the expected rectangle from (-1.5, -1.75). The font size follows the same scale:
        // 0.4 x 1.5 = 0.6.
        label.SetLocalScale({1.5f, 1.5f, 1.0f});
        auto& text = label.AddComponent<engine::TextView>();
        text.SetText("Play · Играть");
        text.SetFontSize(0.4f);
        text.SetColor({1.0f, 1.0f, 1.0f, 0.5f});
        // Drawn before the button in the list: earlier sibling.
        GameObject& picture = engine::CreateObject("picture", &canvas);
        picture.SetSiblingIndex(0);
        picture.SetLocalPosition({1.0f, 2.0f, 0.0f});
        // At 100 pixels to the unit the 100 x 50 sprite is 1 x 0.5; doubled in width, it starts at
        // x = 1 - 1 = 0 and y = 2 - 0.25 = 1.75.
        picture.SetLocalScale({2.0f, 1.0f, 1.0f});
        picture.AddComponent<engine::SpriteView>().SetSprite(
            engine::Sprites::Solid(100, 50, 0x00FF00FFu, "green"));
        // Nothing to draw: hidden, inactive, switched off, transparent or empty.
        Panel("hidden", {}, 1.0f, 1.0f, {1, 1, 1, 1}, &canvas).SetLocalScale({0, 0, 1});
        Panel("inactive", {}, 1.0f, 1.0f, {1, 1, 1, 1}, &canvas).SetActive(false);
        Panel("off", {}, 1.0f, 1.0f, {1, 1, 1, 1}, &canvas)
            .GetComponent<engine::ImageView>()
            ->SetComponentEnabled(false);
        Panel("clear", {}, 1.0f, 1.0f, {1, 1, 1, 0}, &canvas);
        engine::CreateObject("blank", &canvas).AddComponent<engine::TextView>();
    });
    harness.Engine().LoadSceneNow("Small");
    harness.Frames(1);

    platform::NullBackend backend;
    backend.Render(harness.Engine());
    ASSERT_EQ(backend.RenderedFrames(), 1);
    ExpectFrame(
        backend.LastFrame(),
        {
            {Kind::Clip, engine::CameraView, {}, ""},
            {Kind::Rect, {-2.8125f, -5.0f, 5.625f, 10.0f}, {0.1f, 0.2f, 0.3f, 1.0f}, ""},
            // 1 x 0.5 units of sprite at twice the width, centred on (1, 2).
            {Kind::Sprite, {0.0f, 1.75f, 2.0f, 0.5f}, {1, 1, 1, 1}, "green"},
            {Kind::Rect,
             {-1.0f, -1.5f, 2.0f, 1.0f},
             {1.0f * 0.6f, 0.5f * 0.6f, 0.0f, 1.0f * 0.6f},
             ""},
            {Kind::Text, {-1.5f, -1.75f, 3.0f, 1.5f}, {1.0f, 1.0f, 1.0f, 0.5f}, "Play · Играть"},
        });
    const DrawCommand& label = backend.LastFrame().Commands().back();
    EXPECT_FLOAT_EQ(label.lineHeight, 0.6f) << "the font size with the label's scale";
    EXPECT_EQ(label.alignment, engine::TextAlignment::Center);

    // A frame after a change draws the change: the button takes clicks again, the text differs.
    harness.Find("button").GetComponent<engine::Button>()->SetInteractable(true);
    harness.Find("label").GetComponent<engine::TextView>()->SetText("Go");
    backend.Render(harness.Engine());
    // Fetched anew after the second render, not read through the label reference taken from the
    // frame before.
    const auto& commands = backend.LastFrame().Commands();
    // Fatal, as the lines below index up to 4. Entry 3 is the button, after the clip, canvas and
    // picture. Its colour is back at full strength, so the 0.6 dimming is applied while drawing
    // and not written into the image's own colour.
    ASSERT_EQ(commands.size(), 5u);
    EXPECT_EQ(commands[3].color, (Color{1.0f, 0.5f, 0.0f, 1.0f}));
    EXPECT_EQ(backend.LastFrame().TextOf(commands[4]), "Go");
}

// A host shows a frame only when the scenes draw something else than the frame shown last:
// a moved view, another colour or text, or another sprite, even one of the same name and size
// made where a freed one was.
TEST(DrawListTest, AFrameIsShownOnlyWhenItDrawsSomethingElse) {
    testing_support::EngineHarness harness;
    harness.Engine().RegisterScene("Small", [](engine::Scene&) {
        GameObject& canvas = Panel("canvas", {}, 5.625f, 10.0f, {0.1f, 0.2f, 0.3f, 1.0f});
        engine::CreateObject("picture", &canvas)
            .AddComponent<engine::SpriteView>()
            .SetSprite(engine::Sprites::Solid(10, 10, 0xFF0000FFu, "red"));
        GameObject& label = engine::CreateObject("label", &canvas);
        label.SetSize(2.0f, 1.0f);
        label.AddComponent<engine::TextView>().SetText("Play");
    });
    harness.Engine().LoadSceneNow("Small");
    harness.Frames(1);
    engine::DrawList before;
    engine::DrawList after;
    // Two builds of an unchanged scene have to compare equal; otherwise each frame would look new
    // and be shown.
    engine::BuildDrawList(harness.Engine(), before);
    engine::BuildDrawList(harness.Engine(), after);
    EXPECT_TRUE(before == after);

    platform::NullBackend backend;
    // Nothing has been shown yet, so the first call shows its frame. The second finds the same
    // commands and returns false, and neither counter moves for it.
    EXPECT_TRUE(backend.ShowFrame(harness.Engine()));
    EXPECT_FALSE(backend.ShowFrame(harness.Engine()));
    EXPECT_EQ(backend.RenderedFrames(), 1);
    EXPECT_EQ(backend.PresentedFrames(), 1);

    auto& text = *harness.Find("label").GetComponent<engine::TextView>();
    auto& picture = *harness.Find("picture").GetComponent<engine::SpriteView>();
    auto& canvas = *harness.Find("canvas").GetComponent<engine::ImageView>();
    // The changes run in this order and build on each other: the second puts back the text of the
    // very first frame, yet counts as a change because the frame shown last says Plan. They hold
    // references to the components, so the scene must stay loaded while they run.
    const std::vector<std::pair<std::string, std::function<void()>>> changes{
        {"a text", [&] { text.SetText("Plan"); }},
        {"the same text again", [&] { text.SetText("Play"); }},
        {"a colour",
         [&] {
             canvas.SetColor({0.1f, 0.2f, 0.3f, 0.9f});
         }},
        {"a place",
         [&] {
             harness.Find("label").SetLocalPosition({0.0f, 0.01f, 0.0f});
         }},
        {"a new sprite like the old one",
         [&] {
             picture.SetSprite(nullptr);  // the old one goes first: its address is free
             picture.SetSprite(engine::Sprites::Solid(10, 10, 0xFF0000FFu, "red"));
         }},
    };
    for (const auto& [what, change] : changes) {
        change();
        // The second call follows with nothing changed, which proves that the new frame has become
        // the one to compare with.
        EXPECT_TRUE(backend.ShowFrame(harness.Engine())) << what;
        EXPECT_FALSE(backend.ShowFrame(harness.Engine())) << what << ", once more";
    }
    // The first frame and one for each of the five changes make six; the repeated calls add none.
    EXPECT_EQ(backend.FramesShown(), 1 + static_cast<std::int64_t>(changes.size()));
}

}  // namespace
