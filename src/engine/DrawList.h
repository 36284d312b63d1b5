#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Math.h"
#include "engine/Ui.h"

namespace engine {

class Engine;
class Sprite;

// One frame of what the scene shows, flat and in drawing order (later on top), in world units
// (y up). The engine makes it from the loaded scenes; a backend only draws it. Everything a
// view decides is already applied: the view's colour (with the dimming of a disabled button),
// a sprite fitted to keep its aspect, a text's line height in world units.
struct DrawCommand {
    enum class Kind {
        Clip,    // from here on, only what falls inside `rect` shows
        Rect,    // `rect` filled with `color`
        Sprite,  // `sprite` stretched over `rect`, multiplied by `color`
        Text,    // the list's text, drawn in `rect` as a TextView says, in `color`
    };
    Kind kind = Kind::Rect;
    Rect rect;
    Color color;
    const Sprite* sprite = nullptr;  // Sprite: owned by its view, alive while the frame is drawn
    std::uint64_t spriteId = 0;      // Sprite: its Id, which outlives it
    // Text: where the characters sit in DrawList::Texts(), and how they are set.
    std::size_t textOffset = 0;
    std::size_t textLength = 0;
    float lineHeight = 0.0f;  // world units, with the object's scale
    TextAlignment alignment = TextAlignment::Center;
    bool bold = false;
};

// The commands of one frame. It keeps its storage from frame to frame, so making the list of a
// scene that does not change allocates nothing.
class DrawList {
public:
    // What a button that does not take clicks does to its images' colour.
    static constexpr Color DisabledTint{0.6f, 0.6f, 0.6f, 0.6f};

    void Clear();
    void AddClip(const Rect& rect);
    void AddRect(const Rect& rect, Color color);
    void AddSprite(const Rect& rect, const Sprite& sprite, Color color);
    void AddText(const Rect& rect, std::string_view text, float lineHeight, TextAlignment alignment,
                 bool bold, Color color);

    const std::vector<DrawCommand>& Commands() const { return commands_; }
    std::string_view TextOf(const DrawCommand& command) const {
        return std::string_view(texts_).substr(command.textOffset, command.textLength);
    }
    bool Empty() const { return commands_.empty(); }

    // Whether two lists draw the same frame: the same commands in the same order, with the
    // same places, colours and texts, and the same sprites (by Sprite::Id, so that a list kept
    // from an earlier frame compares safely after its sprites are gone).
    friend bool operator==(const DrawList& a, const DrawList& b);

private:
    std::vector<DrawCommand> commands_;
    std::string texts_;  // every text of the frame, one after another
};

// The camera's view in world units: 10 units high, centred on (0, 0), 9:16.
inline constexpr float ViewHeightUnits = 10.0f;
inline constexpr float ViewWidthUnits = ViewHeightUnits * 9.0f / 16.0f;
inline constexpr Rect CameraView{-ViewWidthUnits / 2, -ViewHeightUnits / 2, ViewWidthUnits,
                                 ViewHeightUnits};

// The list of the engine's loaded scenes as they stand: the camera's view as the clip, then
// every active object in hierarchy order, each object's enabled views in component order.
// Objects with a zero or mirrored scale and views without ink (no alpha, no size, no text,
// no sprite) add nothing.
void BuildDrawList(const Engine& engine, DrawList& out);

}  // namespace engine
