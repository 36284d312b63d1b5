#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Sprite.h"

namespace engine {
class GameObject;
class TextView;
}  // namespace engine

class CounterText;

// The change a counter is counting, beside it ("−2" as coins go, "+5" as they come): shown from
// the start of a count until HoldSeconds after it has arrived, summed over counts that follow
// each other meanwhile, fading out at the end. A jump (the counter set without counting) hides
// it. It lives on an object that stays active; the chip it shows is an object of its own.
class CounterChange : public engine::Component {
public:
    static constexpr float HoldSeconds = 1.2f;
    // The last part of the hold, in which the chip fades out.
    static constexpr float FadeSeconds = 0.3f;

    // `chip` is hidden until there is a change to show; `text` is on it. The counter's target
    // handler becomes this component's.
    void SetViews(CounterText& counter, engine::GameObject& chip, engine::TextView& text);
    // The chip's picture for a loss and for a gain.
    void SetChipArt(engine::SpritePtr loss, engine::SpritePtr gain) {
        _lossArt = std::move(loss);
        _gainArt = std::move(gain);
    }

    // The change on screen; 0 while the chip is hidden.
    int Shown() const { return _shown ? _change : 0; }
    // "−2", "+5": a true minus sign, as the font has it.
    static std::string Format(int change);

protected:
    void Update(float deltaSeconds) override;
    // Until the fade begins, then every frame of it.
    double SecondsUntilWork() const override;

private:
    void OnTarget(int shown, int target, bool counting);
    void Hide();
    void Apply(float alpha);

    engine::Handle<CounterText> _counter;
    engine::Handle<engine::GameObject> _chip;
    engine::Handle<engine::TextView> _text;
    engine::SpritePtr _lossArt;
    engine::SpritePtr _gainArt;
    bool _shown = false;
    // The value the counter showed when the change began, and the change counted since.
    int _base = 0;
    int _change = 0;
    float _heldSeconds = 0.0f;
};
