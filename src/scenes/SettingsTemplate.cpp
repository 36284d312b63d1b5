#include <string>

#include "app/ButtonSound.h"
#include "dialogs/SettingsDialog.h"
#include "dialogs/ToggleImageTextButton.h"
#include "engine/Object.h"
#include "engine/Sprite.h"
#include "engine/Ui.h"
#include "localization/LocalizedText.h"
#include "scenes/DialogTemplate.h"
#include "scenes/Look.h"
#include "widgets/ScaleButton.h"

namespace {
// Taller than the simple dialogs, and lifted so that a toast below it leaves it whole.
constexpr float PanelHeight = 6.9f;
constexpr float PanelLift = 0.3f;
constexpr float IconSize = 1.1f;
constexpr float IconRowY = PanelHeight / 2 - 2.25f;
constexpr float IconSpacing = 1.45f;
// Two lines under each icon: what it switches, then its state.
constexpr float CaptionWidth = 1.8f;
constexpr float ButtonWidth = 3.8f;
constexpr float ButtonHeight = 0.8f;
constexpr float ButtonStep = 0.9f;
constexpr float FirstButtonY = IconRowY - 1.85f;

engine::SpritePtr Art(const std::string& name) {
    return engine::Sprites::Load("ui/" + name);
}

// A round icon that takes clicks, with the caption under it in the panel's ink. The caption
// says what the control does or which state it is in.
struct RoundControl {
    engine::GameObject& object;
    engine::ImageView& image;
    LocalizedText& caption;
};

RoundControl MakeRoundControl(const std::string& name, engine::GameObject& panel,
                              const std::string& art, float x, const std::string& captionKey) {
    engine::GameObject& object = look::Node(name, panel, {x, IconRowY}, IconSize, IconSize);
    auto& image = object.AddComponent<engine::ImageView>();
    image.SetSprite(Art(art));
    // The corners of the round picture let touches through.
    image.SetAlphaHitTestMinimumThreshold(0.4f);
    object.AddComponent<ButtonSound>();
    object.AddComponent<ScaleButton>();
    LocalizedText& caption =
        look::Text("caption", object, captionKey, {0.0f, -IconSize / 2 - 0.36f}, CaptionWidth,
                   0.66f, look::CaptionSize, look::BodyInk, true);
    return {object, image, caption};
}

// Sound or music: the toggle takes the click itself and shows the state in picture and caption.
ToggleImageTextButton& MakeToggle(const std::string& name, engine::GameObject& panel,
                                  const std::string& art, float x, const std::string& textKey) {
    const RoundControl control =
        MakeRoundControl(name, panel, art + "_on", x, "Settings_" + textKey + "_on");
    auto& toggle = control.object.AddComponent<ToggleImageTextButton>();
    toggle.SetViews(control.image, control.caption);
    toggle.SetSprites(Art(art + "_on"), Art(art + "_off"));
    toggle.SetTextKeys("Settings_" + textKey + "_on", "Settings_" + textKey + "_off");
    return toggle;
}

engine::Button& MakeWideButton(const std::string& name, engine::GameObject& panel,
                               look::ButtonStyle style, const std::string& labelKey, float row) {
    return look::Button(name, panel, style, labelKey, {0.0f, FirstButtonY - row * ButtonStep},
                        ButtonWidth, ButtonHeight);
}

// Not a localized text: the version is the same in every language.
engine::TextView& MakeVersionText(engine::GameObject& panel) {
    engine::GameObject& object =
        look::Node("versionText", panel, {0.0f, -PanelHeight / 2 + 0.38f}, 2.4f, 0.3f);
    auto& view = object.AddComponent<engine::TextView>();
    view.SetFontSize(look::CaptionSize);
    view.SetColor(look::BodyInk);
    view.SetRaycastTarget(false);
    return view;
}
// The switches in a row of round icons under the title, the data operations as wide buttons
// under them, the version at the foot and a close cross in the corner.
void BuildSettings(engine::GameObject& root) {
    engine::GameObject& panel = look::DialogFrame(root, PanelHeight);
    panel.SetLocalPosition({0.0f, PanelLift, 0.0f});
    auto& dialog = root.AddComponent<SettingsDialog>();
    look::DialogBadge(panel, PanelHeight, "settings");
    look::Text("title", panel, "Settings_title", {0.0f, PanelHeight / 2 - 1.25f},
               panel.GetRect().width - 0.7f, 0.7f, look::TitleSize, look::Ink, true);
    engine::Button& close =
        look::IconButton("closeButton", panel, "close",
                         {panel.GetRect().width / 2 - 0.45f, PanelHeight / 2 - 0.45f}, 0.62f);

    ToggleImageTextButton& sound = MakeToggle("soundButton", panel, "sound", -IconSpacing, "sound");
    ToggleImageTextButton& music = MakeToggle("musicButton", panel, "music", 0.0f, "music");
    const RoundControl language =
        MakeRoundControl("languageButton", panel, "language", IconSpacing, "Settings_language");
    auto& languageSwitcher = language.object.AddComponent<engine::Button>();

    using look::ButtonStyle;
    engine::Button& save =
        MakeWideButton("saveButton", panel, ButtonStyle::Green, "Settings_save", 0.0f);
    engine::Button& load =
        MakeWideButton("loadButton", panel, ButtonStyle::Blue, "Settings_load", 1.0f);
    engine::Button& reset =
        MakeWideButton("resetButton", panel, ButtonStyle::Red, "Settings_reset", 2.0f);

    dialog.SetControls({.closeBtn = &close,
                        .saveBtn = &save,
                        .loadBtn = &load,
                        .soundBtn = &sound,
                        .musicBtn = &music,
                        .languageSwitcher = &languageSwitcher,
                        .resetProgressBtn = &reset,
                        .versionText = &MakeVersionText(panel)});
    // Nothing here is a yes; Enter is done with the settings, as the cross is.
    dialog.SetDefaultButtons({&close});
}

const DialogTemplate::Registration settings({
    .kind = "SettingsDialog",
    .scene = {},
    .build = BuildSettings,
});
}  // namespace
