/*
 * Checks that LocalizedText and LocalizedImage put the strings and sprites of the current locale
 * on their engine views. Each test runs on a fresh engine with property files for "en" and "ru",
 * builds components on new objects, advances frames through the harness and reads the view back. A
 * locale switch is followed by an explicit update call before the view is read again.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "LocalizationFixture.h"
#include "engine/GameObject.h"
#include "engine/Sprite.h"
#include "engine/Ui.h"
#include "localization/LocaleHelper.h"
#include "localization/LocalizedImage.h"
#include "localization/LocalizedText.h"
#include "localization/TextFormat.h"
#include "support/EngineHarness.h"

namespace {
class LocalizedViewsTest : public LocalizationFixture {
protected:
    void SetUp() override {
        // The engine is created before the fixture's own SetUp and destroyed after its TearDown,
        // so it exists for as long as the fixture works.
        harness_ = std::make_unique<testing_support::EngineHarness>();
        LocalizationFixture::SetUp();
        harness_->Engine().RegisterScene("Test", [](engine::Scene&) {});
        harness_->Engine().LoadSceneNow("Test");
        // Only Play, Back and Quit exist in both languages, so a test that switches the locale can
        // use just these. "Broken" asks for argument 1, which a call with a single argument cannot
        // supply.
        Write("languages/en/main.properties",
              "Play=Play\nBack=Back\nQuit=Quit\nCoins=You have {0:00} coins\n"
              "Broken=Needs {1}\nScene_key=From the scene\n");
        Write("languages/ru/main.properties", "Play=Igrat\nBack=Nazad\nQuit=Vyhod\n");
    }
    void TearDown() override {
        LocalizationFixture::TearDown();
        harness_.reset();
    }

    // A text view with a localized text, before its first frame.
    LocalizedText& MakeText(const std::string& sceneKey = "") {
        auto& object = engine::CreateObject("label");
        // Each call points view_ at the newest view, so a test with two texts must save the
        // earlier pointer first.
        view_ = &object.AddComponent<engine::TextView>();
        auto& text = object.AddComponent<LocalizedText>();
        text.SetTextKey(sceneKey);
        return text;
    }
    // MakeText must have run before this, since view_ is null until then.
    std::string Shown() const { return view_->Text(); }

    std::unique_ptr<testing_support::EngineHarness> harness_;
    engine::TextView* view_ = nullptr;
};

TEST_F(LocalizedViewsTest, PlainMultiAndFormattedTexts) {
    LocalizedText& text = MakeText();
    harness_->Frames(1);

    text.SetText("Play");
    EXPECT_EQ(Shown(), "Play");
    // A key without an entry is shown as it is.
    text.SetText("No_such_key");
    EXPECT_EQ(Shown(), "No_such_key");
    text.SetText("");
    EXPECT_EQ(Shown(), "");
    // The specifier 00 is a minimum width: 7 becomes 07, while 120 below keeps its three digits.
    text.SetText("Coins", {7LL});
    EXPECT_EQ(Shown(), "You have 07 coins");

    text.SetMultiText(", ", std::vector<std::string>{"Play", "Back", "Quit"});
    EXPECT_EQ(Shown(), "Play, Back, Quit");
    text.SetMultiText(", ", std::vector<std::string>{});
    EXPECT_EQ(Shown(), "");
    // Each part carries its own arguments, so Coins is formatted with 120 before the parts are
    // joined; nullopt marks a part that has none.
    text.SetMultiText(" / ", {LocalizedText::TextPart{"Coins", LocalizedText::FormatArgs{120LL}},
                              LocalizedText::TextPart{"Quit", std::nullopt}});
    EXPECT_EQ(Shown(), "You have 120 coins / Quit");

    // The format is used as it is, not looked up; the parts fill its placeholders.
    text.SetFormattedMultiText("{1} {0}", std::vector<std::string>{"Play", "Back"});
    EXPECT_EQ(Shown(), "Back Play");
    text.SetFormattedMultiText("Play: {0}!", std::vector<std::string>{"Quit"});
    EXPECT_EQ(Shown(), "Play: Quit!");
}

TEST_F(LocalizedViewsTest, AFormatMisfitKeepsThePreviousText) {
    LocalizedText& text = MakeText();
    harness_->Frames(1);
    text.SetText("Play");
    // Two parts fill indexes 0 and 1 only, so {2} has no argument. The exception must come before
    // the view is written, or the old text would be lost.
    EXPECT_THROW(text.SetFormattedMultiText("{0} {2}", std::vector<std::string>{"Play", "Back"}),
                 FormatError);
    EXPECT_EQ(Shown(), "Play");
    // Here the misfit comes from the looked-up text "Needs {1}", as one argument covers only index
    // 0.
    EXPECT_THROW(text.SetText("Broken", {std::string("x")}), FormatError);
    EXPECT_EQ(Shown(), "Play");
}

TEST_F(LocalizedViewsTest, TheSceneKeyDoesNotOverwriteATextSetBeforeTheFirstFrame) {
    LocalizedText& fromScene = MakeText("Scene_key");
    engine::TextView* sceneView = view_;
    LocalizedText& setByCode = MakeText("Scene_key");
    // Both objects have the same scene key. This one gets its text before any frame has run, so
    // its first frame must not replace it.
    setByCode.SetText("Play");
    harness_->Frames(2);
    EXPECT_EQ(sceneView->Text(), "From the scene");
    EXPECT_EQ(Shown(), "Play");
    EXPECT_TRUE(fromScene.TextApplied());
}

TEST_F(LocalizedViewsTest, TheEnabledFlagHoldsUpdatesAndDoesNotRedraw) {
    LocalizedText& text = MakeText();
    harness_->Frames(1);
    text.SetText("Play");
    text.SetEnabled(false);
    // While disabled, the component remembers "Back" but leaves the view alone. Enabling it draws
    // nothing either; the remembered text appears only with UpdateText.
    text.SetText("Back");
    EXPECT_EQ(Shown(), "Play");
    text.SetEnabled(true);
    EXPECT_EQ(Shown(), "Play");
    text.UpdateText();
    EXPECT_EQ(Shown(), "Back");
}

TEST_F(LocalizedViewsTest, ARefreshAfterALocaleSwitchRedrawsTheSameParts) {
    LocalizedText& text = MakeText();
    harness_->Frames(1);
    text.SetMultiText("+", std::vector<std::string>{"Play", "Back"});
    EXPECT_EQ(Shown(), "Play+Back");
    LocaleHelper::SwitchToNextLocale();
    // The component keeps the keys rather than the finished string, so the update can look up Play
    // and Back again in the new locale. The separator is not a key and stays "+".
    text.UpdateText();
    EXPECT_EQ(Shown(), "Igrat+Nazad");
}

TEST_F(LocalizedViewsTest, TheImageShowsTheSpriteOfTheCurrentLocale) {
    const auto en = engine::Sprites::Solid(200, 100, 0xFF0000FF, "en");
    const auto ru = engine::Sprites::Solid(300, 50, 0x00FF00FF, "ru");
    auto& object = engine::CreateObject("logo");
    // The sprite replaces this size at 100 pixels to a unit: 200 by 100 gives 2.0 by 1.0, and 300
    // by 50 gives 3.0 by 0.5.
    object.SetSize(1.0f, 1.0f);
    auto& view = object.AddComponent<engine::ImageView>();
    auto& image = object.AddComponent<LocalizedImage>();
    // "EN" comes first but differs in case, so it must not match. The second "en" entry must lose
    // to the first.
    image.SetImageDatas({{"EN", ru}, {"en", en}, {"ru", ru}, {"en", ru}});
    harness_->Frames(1);
    EXPECT_EQ(view.GetSprite(), en);  // the first exact match
    EXPECT_FLOAT_EQ(object.Width(), 2.0f);
    EXPECT_FLOAT_EQ(object.Height(), 1.0f);

    LocaleHelper::SwitchToNextLocale();
    image.UpdateSprite();
    EXPECT_EQ(view.GetSprite(), ru);
    EXPECT_FLOAT_EQ(object.Width(), 3.0f);

    // No entry is left for "ru", the current locale, so the view loses its sprite instead of
    // keeping the old one.
    image.SetImageDatas({{"en", en}});
    image.UpdateSprite();
    EXPECT_EQ(view.GetSprite(), nullptr);
    EXPECT_FLOAT_EQ(object.Width(), 3.0f);  // the size stays
    EXPECT_FLOAT_EQ(object.Height(), 0.5f);
}
}  // namespace
