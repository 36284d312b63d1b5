/*
 * Turns the targets a CounterText announces into a signed difference on a chip. OnTarget runs
 * before the counter takes on the new value; it updates the sum, restarts the hold and shows the
 * chip, while Update advances the hold only when the counter's shown and real values agree. _shown
 * ties the two together: while it is set, _base stays put and further counts go into the same
 * difference.
 */
#include "widgets/CounterChange.h"

#include <algorithm>
#include <cstdlib>

#include "engine/GameObject.h"
#include "engine/Ui.h"
#include "widgets/CounterText.h"

void CounterChange::SetViews(CounterText& counter, engine::GameObject& chip,
                             engine::TextView& text) {
    _counter = &counter;
    _chip = &chip;
    _text = &text;
    chip.SetActive(false);
    // The handler holds a Handle instead of this, so a counter that outlives this component calls
    // into nothing.
    counter.SetTargetHandler(
        [self = engine::Handle<CounterChange>(this)](int shown, int target, bool counting) {
            if (CounterChange* change = self.Get()) {
                change->OnTarget(shown, target, counting);
            }
        });
}

std::string CounterChange::Format(int change) {
    // U+2212 MINUS SIGN: a hyphen reads as a dash this small.
    const std::string sign = change < 0 ? "\u2212" : "+";
    // Widened first because the absolute value of the smallest int does not fit in an int.
    return sign + std::to_string(std::abs(static_cast<long long>(change)));
}

void CounterChange::OnTarget(int shown, int target, bool counting) {
    if (!counting) {
        // A new value shown as it is (a dialog's first balance) is no change; a count towards
        // the value shown now changes nothing on the chip either.
        if (target != shown || !_shown) {
            Hide();
        }
        return;
    }
    // From 10 towards 8 the change is -2; a new target of 13 during that count or its hold keeps
    // the base of 10 and shows +3.
    if (!_shown) {
        _base = shown;
        _shown = true;
    }
    _change = target - _base;
    _heldSeconds = 0.0f;
    if (_change == 0) {
        Hide();
        return;
    }
    if (engine::TextView* text = _text.Get()) {
        text->SetText(Format(_change));
    }
    // Undoes a fade already begun and picks the art by the sign of _change, so it has to follow
    // the new sum.
    Apply(1.0f);
    if (engine::GameObject* chip = _chip.Get()) {
        chip->SetActive(true);
    }
}

void CounterChange::Update(float deltaSeconds) {
    const CounterText* counter = _counter.Get();
    if (!_shown || !counter || counter->DisplayedValue() != counter->GetRealValue()) {
        return;
    }
    _heldSeconds += deltaSeconds;
    if (_heldSeconds >= HoldSeconds) {
        Hide();
    } else if (_heldSeconds > HoldSeconds - FadeSeconds) {
        // Falls from 1 to 0 over the last 0.3 s: at 1.05 s held, 0.15 / 0.3 gives an alpha of 0.5.
        Apply((HoldSeconds - _heldSeconds) / FadeSeconds);
    }
}

double CounterChange::SecondsUntilWork() const {
    const CounterText* counter = _counter.Get();
    // While the counter counts, the hold has not begun (and the counter keeps frames coming).
    if (!_shown || !counter || counter->DisplayedValue() != counter->GetRealValue()) {
        return NoWork;
    }
    const double fadeFrom = static_cast<double>(HoldSeconds - FadeSeconds);
    return std::max(0.0, fadeFrom - static_cast<double>(_heldSeconds));
}

void CounterChange::Hide() {
    _shown = false;
    _change = 0;
    if (engine::GameObject* chip = _chip.Get()) {
        chip->SetActive(false);
    }
}

void CounterChange::Apply(float alpha) {
    if (engine::TextView* text = _text.Get()) {
        engine::Color colour = text->GetColor();
        colour.a = alpha;
        text->SetColor(colour);
    }
    if (engine::GameObject* chip = _chip.Get()) {
        if (auto* image = chip->GetComponent<engine::ImageView>()) {
            image->SetSprite(_change < 0 ? _lossArt : _gainArt);
            image->SetColor({1.0f, 1.0f, 1.0f, alpha});
        }
    }
}
