/*
 * Fits three strips around the shown answer slots: one above them, a band behind their height and
 * one below. Light measures the slots, widens the range by Margin within the frame, and Span
 * places each strip. Neighbouring strips share an edge, so together they cover the frame's height
 * without a gap.
 */
#include "game/AnswerSpotlight.h"

#include <algorithm>
#include <limits>

#include "engine/GameObject.h"
#include "game/AnswerLetter.h"

namespace {
// Spans [bottom, top] of the frame's height in the root's own units, over its whole width.
void Span(const engine::Handle<engine::GameObject>& strip, const engine::GameObject& root,
          float bottom, float top) {
    engine::GameObject* object = strip.Get();
    if (!object) {
        return;
    }
    // With the pivot at the bottom centre, the local position is the strip's lower edge and its
    // height grows upwards.
    object->SetPivot({0.5f, 0.0f});
    object->SetLocalPosition({0.0f, bottom, 0.0f});
    object->SetSize(root.Width(), std::max(0.0f, top - bottom));
}
}  // namespace

void AnswerSpotlight::SetStrips(engine::GameObject* above, engine::GameObject* band,
                                engine::GameObject* below) {
    _above = above;
    _band = band;
    _below = below;
}

void AnswerSpotlight::Light(const IResultDialog::AnswerLetters& letters) {
    const engine::GameObject& root = gameObject();
    const float frameTop = root.Height() / 2;
    const float frameBottom = -frameTop;
    float low = std::numeric_limits<float>::max();
    float high = std::numeric_limits<float>::lowest();
    for (const AnswerLetter* slot : letters) {
        if (!slot || !slot->gameObject().ActiveInHierarchy()) {
            continue;
        }
        const engine::Rect rect = slot->gameObject().WorldRect();
        low = std::min(low, rect.y);
        high = std::max(high, rect.y + rect.height);
    }
    // No slot is shown, so the inverted start values remain: the strip above takes the whole frame
    // and the other two get no height.
    if (low > high) {
        Span(_above, root, frameBottom, frameTop);
        Span(_band, root, frameBottom, frameBottom);
        Span(_below, root, frameBottom, frameBottom);
        return;
    }
    // The root sits at the frame's middle: world heights are its own.
    const float bandBottom = std::max(frameBottom, low - Margin);
    // Clamped to the frame: slots near its top give a band ending at frameTop, and the strip above
    // shrinks to nothing.
    const float bandTop = std::min(frameTop, high + Margin);
    Span(_above, root, bandTop, frameTop);
    Span(_band, root, bandBottom, bandTop);
    Span(_below, root, frameBottom, bandBottom);
}
