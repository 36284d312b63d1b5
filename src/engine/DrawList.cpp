#include "engine/DrawList.h"

namespace engine {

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
}

void DrawList::AddText(const Rect& rect, std::string_view text, float lineHeight,
                       TextAlignment alignment, bool bold, Color color) {
    DrawCommand& command = commands_.emplace_back();
    command.kind = DrawCommand::Kind::Text;
    command.rect = rect;
    command.color = color;
    command.textOffset = texts_.size();
    command.textLength = text.size();
    command.lineHeight = lineHeight;
    command.alignment = alignment;
    command.bold = bold;
    texts_.append(text);
}

}  // namespace engine
