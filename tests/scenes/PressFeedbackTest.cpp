#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Ui.h"
#include "scenes/Scenes.h"
#include "services/NativeShare.h"
#include "services/OverlayShareSheet.h"
#include "support/EngineHarness.h"
#include "support/ScopedEnv.h"
#include "support/ScopedTempDir.h"

namespace {

// Every button a player can reach answers a press: pressed where a finger goes (the middle
// of its rectangle), something of it shrinks to nine tenths; released off it, all is back.
class PressFeedbackTest : public ::testing::Test {
protected:
    PressFeedbackTest() { RegisterScenes(harness.Engine()); }

    struct Scales {
        std::vector<const engine::GameObject*> objects;
        std::vector<engine::Vec3> scales;
    };
    static Scales ScalesOf(const engine::GameObject& button) {
        Scales s;
        button.Visit(false, [&](const engine::GameObject& o) {
            s.objects.push_back(&o);
            s.scales.push_back(o.LocalScale());
            return true;
        });
        return s;
    }

    // Presses every interactable button a finger can reach; returns how many it pressed.
    int PressEveryButton(const std::string& where) {
        // Buttons and the other things that take clicks (the settings' switches).
        std::vector<engine::Handle<engine::Component>> buttons;
        harness.Engine().VisitObjects(false, [&](const engine::GameObject& o) {
            for (auto* clickable : o.GetComponents<engine::IPointerClickHandler>()) {
                const auto* button = dynamic_cast<const engine::Button*>(clickable);
                if (!button || button->Interactable()) {
                    buttons.emplace_back(dynamic_cast<engine::Component*>(clickable));
                }
            }
            return true;
        });
        int pressed = 0;
        for (const auto& handle : buttons) {
            const engine::Component* button = handle.Get();
            if (!button || !button->gameObject().ActiveInHierarchy()) {
                continue;
            }
            const engine::GameObject& object = button->gameObject();
            const engine::Rect r = object.WorldRect();
            // Only what a finger reaches: a dialog covers the screen behind it.
            const engine::GameObject* hit =
                harness.Engine().HitTest({r.x + r.width / 2, r.y + r.height / 2});
            if (!hit || (hit != &object && !hit->IsDescendantOf(object))) {
                continue;
            }
            const Scales before = ScalesOf(object);
            engine::Input::QueuePointer(engine::PointerPhase::Down,
                                        {r.x + r.width / 2, r.y + r.height / 2});
            harness.Frames(1);
            const Scales held = ScalesOf(object);
            bool shrank = false;
            for (std::size_t i = 0; i < before.objects.size() && i < held.objects.size(); ++i) {
                const engine::Vec3 b = before.scales[i];
                const engine::Vec3 h = held.scales[i];
                shrank = shrank || (std::abs(h.x - b.x * 0.9f) < 1e-4f && b.x != 0.0f &&
                                    std::abs(h.y - b.y * 0.9f) < 1e-4f);
            }
            EXPECT_TRUE(shrank) << where << ": " << object.Path() << " gives no press feedback";
            // Released off the screen: no click, and the scale comes back.
            engine::Input::QueuePointer(engine::PointerPhase::Up, {100.0f, 100.0f});
            harness.Frames(1);
            const Scales after = ScalesOf(object);
            for (std::size_t i = 0; i < before.objects.size() && i < after.objects.size(); ++i) {
                EXPECT_FLOAT_EQ(after.scales[i].x, before.scales[i].x) << object.Path();
            }
            ++pressed;
        }
        return pressed;
    }

    testing_support::EngineHarness harness;
};

TEST_F(PressFeedbackTest, EveryButtonOfTheScenesDialogsAndOverlaysShrinksWhilePressed) {
    const testing_support::ScopedTempDir folder;
    const testing_support::ScopedEnv pictures("XDG_PICTURES_DIR", folder.Path().string());
    NativeShare::Install(std::make_unique<OverlayShareSheet>(folder.Path()));
    harness.Engine().LoadSceneNow("MainMenu");
    harness.Frames(2);
    EXPECT_GE(PressEveryButton("menu"), 5);
    harness.Tap("settingsButton");
    EXPECT_GE(PressEveryButton("settings"), 7);
    harness.PressBack();

    harness.Tap("playButton");
    harness.Wait(1.0f);  // a video loads
    EXPECT_GE(PressEveryButton("game"), 20 + 5 + 1);
    harness.Tap("randomLetterButton");
    EXPECT_GE(PressEveryButton("two buttons"), 2);
    harness.PressBack();
    // A tapped tile fills a slot, which is a button too.
    harness.Tap("randomLetter#0");
    harness.Wait(0.2f);
    harness.Tap("openWordButton");
    harness.Tap("yesButton");
    EXPECT_GE(PressEveryButton("video"), 1);
    harness.Wait(6.0f);
    harness.Tap("adCloseButton");
    harness.Wait(0.5f);
    EXPECT_GE(PressEveryButton("right answer"), 2);
    harness.PressBack();
    harness.Tap("shareButton");
    harness.Tap("yesButton");
    EXPECT_GE(PressEveryButton("share sheet"), 1);
}

}  // namespace
