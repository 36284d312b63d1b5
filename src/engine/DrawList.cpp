/*
 * Records a frame as a flat vector of commands plus one string holding the characters of its
 * texts, and compares two such frames. Each Add call appends one command and sets just the fields
 * its kind uses; the others keep their defaults, so one field-by-field comparison serves every
 * kind.
 */
#include "engine/DrawList.h"

#include <algorithm>

#include "engine/Sprite.h"

namespace engine {
namespace {
bool Same(const Rect& a, const Rect& b) {
    // Exact on purpose of equality: the slightest move makes a different frame, and a NaN makes a
    // list differ even from its own copy.
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

// Texts compare by their characters, which the lists hold: the offsets are equal when the
// texts before them are.
bool Same(const DrawCommand& a, const DrawCommand& b) {
    return a.kind == b.kind && Same(a.rect, b.rect) && a.color == b.color &&
           a.spriteId == b.spriteId && a.textOffset == b.textOffset &&
           a.textLength == b.textLength && a.lineHeight == b.lineHeight &&
           a.alignment == b.alignment && a.bold == b.bold;
}
}  // namespace

bool operator==(const DrawList& a, const DrawList& b) {
    // The sizes are checked before std::equal, which gets no end for the second range and would
    // read past a shorter one.
    return a.texts_ == b.texts_ && a.commands_.size() == b.commands_.size() &&
           std::equal(a.commands_.begin(), a.commands_.end(), b.commands_.begin(),
                      [](const DrawCommand& x, const DrawCommand& y) { return Same(x, y); });
}

void DrawList::Clear() {
    commands_.clear();
    texts_.clear();
}

void DrawList::AddClip(const Rect& rect) {
    DrawCommand& command = commands_.emplace_back();
    command.kind = DrawCommand::Kind::Clip;
    command.rect = rect;
}

void DrawList::AddRect(const Rect& rect, Color color) {
    DrawCommand& command = commands_.emplace_back();
    command.kind = DrawCommand::Kind::Rect;
    command.rect = rect;
    command.color = color;
}

void DrawList::AddSprite(const Rect& rect, const Sprite& sprite, Color color) {
    DrawCommand& command = commands_.emplace_back();
    command.kind = DrawCommand::Kind::Sprite;
    command.rect = rect;
    command.color = color;
    command.sprite = &sprite;
    command.spriteId = sprite.Id();
}

void DrawList::AddText(const Rect& rect, std::string_view text, float lineHeight,
                       TextAlignment alignment, bool bold, Color color) {
    DrawCommand& command = commands_.emplace_back();
    command.kind = DrawCommand::Kind::Text;
    command.rect = rect;
    command.color = color;
    // Taken before the append below, so it is where this text will begin: after "Score", the text
    // "12" gets offset 5 and length 2.
    command.textOffset = texts_.size();
    command.textLength = text.size();
    command.lineHeight = lineHeight;
    command.alignment = alignment;
    command.bold = bold;
    texts_.append(text);
}

}  // namespace engine
