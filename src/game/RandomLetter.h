#pragma once

#include <functional>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace engine {
class ImageView;
class TextView;
}  // namespace engine

class AnswerLetter;

// One tile of the letter pool. Its text view is what flies: into a slot, and home again.
class RandomLetter : public engine::Component {
public:
    static constexpr float AnimTime = 0.1f;

    // Called when a flight into a slot has ended and the slot shows the letter.
    using LetterLandedHandler = std::function<void(AnswerLetter& answerLetter)>;

    // The views the scene gives a tile: the flying letter (it needs a Moving beside it), the
    // line under the tile and, optionally, the tile's face, which fades while the letter is in a
    // slot and further once the tile is blocked.
    void SetViews(engine::TextView* text, engine::ImageView* underscore,
                  engine::ImageView* face = nullptr);
    void SetLetterLandedHandler(LetterLandedHandler handler) {
        _landedHandler = std::move(handler);
    }

    char16_t Letter() const { return _letter; }
    void SetLetter(char16_t letter);
    // Blocking blanks the letter; unblocking does not bring it back.
    bool Blocked() const { return _blocked; }
    void SetBlocked(bool blocked);

    // Flies the letter to (x, y), where the slot's text view stands; the slot shows the letter
    // once the flight ends.
    void AddLetterToAnswer(float x, float y, AnswerLetter& answerLetter);
    // Empties the slot at once and flies the letter home. It replaces a flight still on its
    // way to the slot, and with it the pending fill.
    void RemoveLetterFromAnswer(AnswerLetter& answerText);

    engine::TextView* Text() const { return _text.Get(); }
    // True while the letter flies, either way.
    bool InFlight() const;

protected:
    void Start() override;

private:
    void RecordInitPosition();
    void SetShownText(char16_t letter);
    void SetFaceAlpha(float alpha);

    engine::Handle<engine::TextView> _text;
    engine::Handle<engine::ImageView> _underscore;
    engine::Handle<engine::ImageView> _face;
    char16_t _letter = 0;
    bool _blocked = false;
    engine::Vec3 _textInitPosition{};
    bool _initPositionRecorded = false;
    LetterLandedHandler _landedHandler;
};
