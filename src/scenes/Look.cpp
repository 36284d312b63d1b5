/*
 * Makes the ready-styled pieces that scenes and dialogs are assembled from: canvas, pictures,
 * texts, buttons, bars and dialog panels. New objects come from Node, which places and sizes them
 * under a parent; Picture, Text and Label add a view that ignores touches, and MakeButton adds
 * what a clickable object needs. For a dialog, DialogFrame comes first, and the panel it returns
 * goes to the badge and text functions with the same `panelHeight`, from which they work out their
 * places. Nothing is kept between calls.
 */
#include "scenes/Look.h"

#include <exception>

#include "app/ButtonSound.h"
#include "engine/Canvas.h"
#include "engine/Sprite.h"
#include "localization/LocalizedImage.h"
#include "localization/LocalizedText.h"
#include "widgets/CounterChange.h"
#include "widgets/CounterText.h"
#include "widgets/ScaleButton.h"

namespace look {
namespace {
// Shared by the panel and the texts on it, so their side margins follow when it changes.
constexpr float PanelWidth = 5.0f;
// The title offset in DialogTitleAndMessage is fitted to this size; change them together.
constexpr float BadgeSize = 1.5f;

engine::SpritePtr Art(const std::string& name) {
    return engine::Sprites::Load("ui/" + name);
}

// Blue leaves the switch for the plain art at the end, which also serves a value outside the
// enumerators. With no default case, compilers can warn when a new style is not handled.
const char* ButtonArt(ButtonStyle style) {
    switch (style) {
        case ButtonStyle::Green:
            return "button_green";
        case ButtonStyle::Orange:
            return "button_orange";
        case ButtonStyle::Red:
            return "button_red";
        case ButtonStyle::Blue:
            break;
    }
    return "button";
}

// What makes an object a button of the game: the click, its sound and the press feedback.
engine::Button& MakeButton(engine::GameObject& object) {
    // The object should carry its image already: both callers add one first and leave its raycast
    // target on, so that it takes the press.
    object.AddComponent<ButtonSound>();
    object.AddComponent<ScaleButton>();
    return object.AddComponent<engine::Button>();
}
}  // namespace

// `at` is the offset from the parent, not a place on the screen.
engine::GameObject& Node(const std::string& name, engine::GameObject& parent, engine::Vec2 at,
                         float width, float height) {
    engine::GameObject& object = engine::CreateObject(name, &parent);
    object.SetLocalPosition({at.x, at.y, 0.0f});
    object.SetSize(width, height);
    return object;
}

engine::GameObject& Canvas(engine::GameObject& sceneRoot) {
    engine::GameObject& canvas = Node("Canvas", sceneRoot, {}, ScreenWidth, ScreenHeight);
    canvas.AddComponent<engine::Canvas>();
    return canvas;
}

// Made by Picture, so it takes no touches although it fills the screen.
engine::GameObject& Background(engine::GameObject& parent) {
    engine::ImageView& view =
        Picture("background", parent, "background", {}, ScreenWidth, ScreenHeight);
    return view.gameObject();
}

engine::GameObject& Logo(engine::GameObject& parent, engine::Vec2 at) {
    engine::GameObject& logo = Node("logo", parent, at, 5.4f, 2.0f);
    logo.AddComponent<engine::ImageView>().SetRaycastTarget(false);
    // Works with the ImageView on the same object, which is why that is added first. The pictures
    // must be set before UpdateSprite can choose one for the language.
    auto& localized = logo.AddComponent<LocalizedImage>();
    localized.SetImageDatas(
        {LocalizedImageData("en", Art("logo_en")), LocalizedImageData("ru", Art("logo_ru"))});
    // Shown as built, not only from its Start: the pictures of a first frame decode ahead of it.
    localized.UpdateSprite();
    return logo;
}

// For decoration: touches pass through to whatever lies below. Images that must catch touches,
// such as button faces and dialog backdrops, are built without this function.
engine::ImageView& Picture(const std::string& name, engine::GameObject& parent,
                           const std::string& art, engine::Vec2 at, float width, float height) {
    auto& view = Node(name, parent, at, width, height).AddComponent<engine::ImageView>();
    view.SetSprite(Art(art));
    view.SetRaycastTarget(false);
    return view;
}

// Returns the localizing component, not the view; a caller that needs the TextView, to align it
// for instance, gets it from the same object. With an empty key no text is applied here, which
// suits a text whose key is chosen later.
LocalizedText& Text(const std::string& name, engine::GameObject& parent, const std::string& key,
                    engine::Vec2 at, float width, float height, float size, engine::Color colour,
                    bool bold) {
    engine::GameObject& object = Node(name, parent, at, width, height);
    auto& view = object.AddComponent<engine::TextView>();
    view.SetFontSize(size);
    view.SetColor(colour);
    view.SetBold(bold);
    view.SetRaycastTarget(false);
    auto& text = object.AddComponent<LocalizedText>();
    // Stored before the attempt below, so the key stays with the component even if that attempt
    // throws.
    text.SetTextKey(key);
    // Applied at once, as a scene file holds its texts: a copy shown in the middle of a frame
    // is drawn whole, and a language switch before its first frame redraws it. A table that
    // cannot load must not leave the scene half built: the view then tries again, and reports
    // the failure, before its first frame.
    if (!key.empty()) {
        try {
            // Just exceptions derived from std::exception are held back; anything else still
            // leaves the function.
            text.SetText(key);
        } catch (const std::exception&) {
        }
    }
    return text;
}

// For text that is not looked up by key, such as prices and counters: it starts without content
// and the caller sets it.
engine::TextView& Label(const std::string& name, engine::GameObject& parent, engine::Vec2 at,
                        float width, float height, float size, engine::Color colour, bool bold) {
    auto& view = Node(name, parent, at, width, height).AddComponent<engine::TextView>();
    view.SetFontSize(size);
    view.SetColor(colour);
    view.SetBold(bold);
    view.SetRaycastTarget(false);
    return view;
}

engine::Button& Button(const std::string& name, engine::GameObject& parent, ButtonStyle style,
                       const std::string& labelKey, engine::Vec2 at, float width, float height,
                       const std::string& icon) {
    engine::GameObject& object = Node(name, parent, at, width, height);
    object.AddComponent<engine::ImageView>().SetSprite(Art(ButtonArt(style)));
    engine::Button& button = MakeButton(object);
    // The pill of the art sits a little above the middle of the picture, over its shadow.
    const float lift = 0.03f * height;
    float labelX = 0.0f;
    // Without an icon the label is centred and keeps 0.15 free at each end.
    float labelWidth = width - 0.3f;
    if (!icon.empty()) {
        // The icon starts 0.14 from the left edge. For a button 4 wide and 1 high it is 0.74 wide
        // and ends at -2 + 0.14 + 0.74 = -1.12.
        const float iconSize = 0.74f * height;
        Picture("icon", object, icon, {-width / 2 + 0.14f + iconSize / 2, lift}, iconSize,
                iconSize);
        // In the same example the label is centred at 0.57 and 2.76 wide, so it runs from -0.81 to
        // 1.95. The gap of 0.31 after the icon and 0.05 at the right edge are the same at all
        // sizes, but the button must be wider than the icon plus 0.5 or no width is left.
        labelX = 0.2f + iconSize / 2;
        labelWidth = width - iconSize - 0.5f;
    }
    // A height of exactly 1.2 already takes the large size.
    const float size = height >= 1.2f ? PlaySize : ButtonSize;
    Text("label", object, labelKey, {labelX, lift}, labelWidth, height, size, OnColour, true);
    return button;
}

engine::Button& IconButton(const std::string& name, engine::GameObject& parent,
                           const std::string& icon, engine::Vec2 at, float size,
                           const std::string& captionKey) {
    engine::GameObject& object = Node(name, parent, at, size, size);
    auto& image = object.AddComponent<engine::ImageView>();
    image.SetSprite(Art(icon));
    // The corners of the round badge let touches through.
    image.SetAlphaHitTestMinimumThreshold(0.4f);
    engine::Button& button = MakeButton(object);
    // The caption is 0.4 high and centred 0.2 below the button, so its top meets the button's
    // lower edge; it lies outside the button's own square, and the layout must leave room for it.
    if (!captionKey.empty()) {
        Text("caption", object, captionKey, {0.0f, -size / 2 - 0.2f}, 2.2f, 0.4f, CaptionSize,
             OnColour, true);
    }
    return button;
}

engine::GameObject& CounterChip(CounterText& counter, engine::GameObject& parent, engine::Vec2 at,
                                float width, float height, float size) {
    engine::ImageView& chip = Picture("coinChange", parent, "button_red", at, width, height);
    // The art's pill sits a little above the middle of the picture, over its shadow.
    engine::TextView& text =
        Label("text", chip.gameObject(), {0.0f, 0.03f * height}, width, height, size, OnColour);
    // Goes on the counter's object, while the chip hangs under `parent`, so the chip can sit
    // somewhere other than beside the number.
    auto& change = counter.gameObject().AddComponent<CounterChange>();
    // Both arts are handed over, since the chip is built with the red one and a change may need
    // either.
    change.SetChipArt(Art("button_red"), Art("button_green"));
    change.SetViews(counter, chip.gameObject(), text);
    return chip.gameObject();
}

// Expects a parent centred on the frame. With a frame 10 high, a bar of 0.46 is centred at 4.77,
// and its upper edge lies on the frame's at any height.
engine::GameObject& TopBar(engine::GameObject& parent, float height) {
    engine::GameObject& bar =
        Node("topBar", parent, {0.0f, (ScreenHeight - height) / 2}, ScreenWidth, height);
    auto& strip = bar.AddComponent<engine::ImageView>();
    strip.SetColor(Bar);
    strip.SetRaycastTarget(false);
    return bar;
}

engine::GameObject& DialogFrame(engine::GameObject& dialogRoot, float panelHeight) {
    dialogRoot.SetSize(ScreenWidth, ScreenHeight);
    // Unlike Picture, this leaves the raycast target on, so touches beside the panel stop at the
    // backdrop and do not reach the screen behind.
    dialogRoot.AddComponent<engine::ImageView>().SetColor(Backdrop);
    engine::GameObject& panel = Node("panel", dialogRoot, {}, PanelWidth, panelHeight);
    panel.AddComponent<engine::ImageView>().SetSprite(Art("panel"));
    return panel;
}

DialogTexts DialogTitleAndMessage(engine::GameObject& panel, float panelHeight,
                                  const std::string& titleKey, const std::string& messageKey,
                                  bool belowBadge) {
    // The badge reaches 0.9 below the panel's top edge and the title is 0.7 high, so an offset of
    // 1.25 puts the title's top exactly at the badge's bottom.
    const float titleY = panelHeight / 2 - (belowBadge ? 1.25f : 0.8f);
    LocalizedText& title = Text("title", panel, titleKey, {0.0f, titleY}, PanelWidth - 0.7f, 0.7f,
                                TitleSize, Ink, true);
    // The message fills what lies between the title and the button row.
    const float top = titleY - 0.45f;
    // For a panel 5 high without a badge the title is at 1.7, so the message runs from 1.25 down
    // to -1.0 and is 2.25 high. In general its height is the panel's less 2.75, or less 3.2 below
    // a badge; a panel must be taller than that.
    const float bottom = DialogButtonRow(panelHeight) + 0.65f;
    LocalizedText& message = Text("message", panel, messageKey, {0.0f, (top + bottom) / 2},
                                  PanelWidth - 0.8f, top - bottom, BodySize, BodyInk);
    return {title, message};
}

float DialogButtonRow(float panelHeight) {
    // The centre of the row, 0.85 above the panel's lower edge. The message ends 0.65 above it, so
    // buttons up to 1.3 high stay clear of the text.
    return -panelHeight / 2 + 0.85f;
}

engine::ImageView& DialogBadge(engine::GameObject& panel, float panelHeight,
                               const std::string& art) {
    // Centred 0.15 below the panel's top edge, so 0.6 of the badge stands out above the panel and
    // 0.9 lies on it.
    return Picture("badge", panel, art, {0.0f, panelHeight / 2 - 0.15f}, BadgeSize, BadgeSize);
}

}  // namespace look
