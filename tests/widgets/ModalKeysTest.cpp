#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WidgetFixture.h"
#include "engine/Input.h"
#include "widgets/ModalKeys.h"

namespace {

// What the screen beneath a full-screen view does with a key: notes it and takes it. The game's
// own handlers act on most keys by tapping, which the view's backdrop would also take; this
// one acts at once, as any later handler may.
class Beneath final : public engine::Component, public engine::IKeyHandler {
public:
    std::vector<std::string> heard;
    bool OnKey(const engine::KeyEvent& key) override {
        heard.push_back(key.phase == engine::KeyPhase::Text ? key.text : "key");
        return true;
    }
};

class ModalKeysTest : public WidgetTest {
protected:
    ModalKeysTest() {
        beneath = &engine::CreateObject("screen").AddComponent<Beneath>();
        engine::GameObject& view = engine::CreateObject("view");  // drawn over the screen
        modal = &view.AddComponent<ModalKeys>();
        engine::GameObject& close = engine::CreateObject("close", &view);
        close.AddComponent<engine::ImageView>();
        close.AddComponent<engine::Button>().AddListener([this] { ++closes; });
        modal->SetCloseButton(close.GetComponent<engine::Button>());
    }

    Beneath* beneath = nullptr;
    ModalKeys* modal = nullptr;
    int closes = 0;
};

// While the view is up the screen beneath hears no key at all: a letter typed, Backspace,
// Enter or Space, the back key. The back key closes the view through its close button.
TEST_F(ModalKeysTest, AFullScreenViewTakesEveryKeyAndClosesOnTheBackKey) {
    for (const engine::Key key :
         {engine::Key::Backspace, engine::Key::Enter, engine::Key::Space, engine::Key::Escape}) {
        engine::Input::PressKey(key);
        engine::Input::ReleaseKey(key);
    }
    engine::Input::AddText("a");
    harness.Frames(1);
    EXPECT_TRUE(beneath->heard.empty()) << beneath->heard.front();
    EXPECT_EQ(closes, 1);

    // Gone, it takes nothing.
    modal->gameObject().SetActive(false);
    engine::Input::AddText("b");
    harness.Frames(1);
    EXPECT_EQ(beneath->heard, std::vector<std::string>{"b"});
}

}  // namespace
