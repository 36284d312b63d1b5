#pragma once

#include <string>

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Ui.h"

class CounterText;
class LocalizedText;

// The house style: one set of colours, sizes and small builders over the art in resources/ui,
// used by every scene and template so that the game looks like one thing. Positions and sizes
// are world units of the 5.625 x 10 frame, y up, relative to the parent's position.
namespace look {

inline constexpr float ScreenWidth = 5.625f;
inline constexpr float ScreenHeight = 10.0f;

// --- colours
inline constexpr engine::Color Ink{0.24f, 0.13f, 0.45f, 1.0f};        // titles on a panel
inline constexpr engine::Color BodyInk{0.33f, 0.29f, 0.45f, 1.0f};    // body text on a panel
inline constexpr engine::Color OnColour{1.0f, 1.0f, 1.0f, 1.0f};      // text on buttons and bars
inline constexpr engine::Color Backdrop{0.06f, 0.02f, 0.16f, 0.62f};  // behind a dialog
inline constexpr engine::Color Bar{0.10f, 0.05f, 0.26f, 0.55f};       // the top bar strip

// --- text line heights
inline constexpr float TitleSize = 0.46f;
inline constexpr float BodySize = 0.3f;
inline constexpr float ButtonSize = 0.38f;
inline constexpr float PlaySize = 0.56f;
inline constexpr float CaptionSize = 0.24f;
inline constexpr float ToastSize = 0.29f;

// --- art
enum class ButtonStyle { Blue, Green, Orange, Red };

// --- builders
// An empty object with a rectangle.
engine::GameObject& Node(const std::string& name, engine::GameObject& parent, engine::Vec2 at,
                         float width, float height);
// The scene's UI canvas, a full-frame object under the scene's root object.
engine::GameObject& Canvas(engine::GameObject& sceneRoot);
// The game's background picture over the whole frame.
engine::GameObject& Background(engine::GameObject& parent);
// The logo of the current locale; the view takes the picture's size.
engine::GameObject& Logo(engine::GameObject& parent, engine::Vec2 at);
// A picture of resources/ui that does not catch touches.
engine::ImageView& Picture(const std::string& name, engine::GameObject& parent,
                           const std::string& art, engine::Vec2 at, float width, float height);
// A text of a text key (empty: set by code).
LocalizedText& Text(const std::string& name, engine::GameObject& parent, const std::string& key,
                    engine::Vec2 at, float width, float height, float size, engine::Color colour,
                    bool bold = false);
// A text that code sets (a number, a price): not looked up, so a language switch leaves it.
engine::TextView& Label(const std::string& name, engine::GameObject& parent, engine::Vec2 at,
                        float width, float height, float size, engine::Color colour,
                        bool bold = true);
// A pill button with a label and, when `icon` is given, a round icon at its left.
engine::Button& Button(const std::string& name, engine::GameObject& parent, ButtonStyle style,
                       const std::string& labelKey, engine::Vec2 at, float width, float height,
                       const std::string& icon = {});
// A round icon button of resources/ui, with an optional caption under it.
engine::Button& IconButton(const std::string& name, engine::GameObject& parent,
                           const std::string& icon, engine::Vec2 at, float size,
                           const std::string& captionKey = {});
// The chip beside a coin counter that shows what it is counting ("−2" on red, "+5" on green),
// hidden while there is none; its CounterChange goes on the counter's own object.
engine::GameObject& CounterChip(CounterText& counter, engine::GameObject& parent, engine::Vec2 at,
                                float width, float height, float size);
// The top strip of a play screen, `height` high along the top edge.
engine::GameObject& TopBar(engine::GameObject& parent, float height = 1.0f);

// --- dialogs
// Fills a dialog's root object: the whole frame dimmed (it catches the touches meant for the
// screen behind) and a panel of the given height, returned for the content.
engine::GameObject& DialogFrame(engine::GameObject& dialogRoot, float panelHeight);
// A dialog's title and message in a panel of that height, lower when a badge sits on the
// panel; returns them for the dialog.
struct DialogTexts {
    LocalizedText& title;
    LocalizedText& message;
};
DialogTexts DialogTitleAndMessage(engine::GameObject& panel, float panelHeight,
                                  const std::string& titleKey = {},
                                  const std::string& messageKey = {}, bool belowBadge = false);
// The y of a dialog's button row, relative to its panel.
float DialogButtonRow(float panelHeight);
// A round badge that sits on the top edge of a dialog's panel.
engine::ImageView& DialogBadge(engine::GameObject& panel, float panelHeight,
                               const std::string& art);

}  // namespace look
