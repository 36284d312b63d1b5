#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace engine {
class GameObject;
class ImageView;
class TextView;
}  // namespace engine

// One answer slot: the letter the player put there (or none), the letter the answer needs, the
// lock of a hint, and the judged state shown as a colour.
class AnswerLetter : public engine::Component {
public:
    enum class State : std::int32_t {
        Default = 0,
        Wrong = 1,
        NormRight = 2,
        NormWrong = 3,
        Right = 4,
    };

    // The views the scene gives a slot: the letter, the line under it, the cross shown over
    // a near answer's differing letter and the marks of a wrong answer's letters (shown only
    // then). The marks tell the states apart for a player who cannot tell red from the other
    // colours.
    void SetViews(engine::TextView* text, engine::ImageView* underscoreImage,
                  engine::GameObject* crossedImage,
                  const std::vector<engine::GameObject*>& wrongMarks = {});

    char16_t ReqLetter() const { return _reqLetter; }
    void SetReqLetter(char16_t letter) { _reqLetter = letter; }
    // Code 0 is an empty slot.
    char16_t Letter() const { return _letter; }
    void SetLetter(char16_t letter);
    bool Blocked() const { return _blocked; }
    void SetBlocked(bool blocked) { _blocked = blocked; }
    engine::TextView* Text() const { return _text.Get(); }
    State LetterState() const { return _state; }
    void SetLetterState(State state);
    // The colour of a letter a hint opened: the slot shows it while the answer is unjudged, so
    // a judged look that goes again (a retry, a result closed) leaves the hint's colour.
    void SetOpenedColor(engine::Color color);

protected:
    void Start() override;

private:
    void UpdateState();
    static engine::Color GetColor(State state);
    engine::Color TextColor() const;

    engine::Handle<engine::TextView> _text;
    engine::Handle<engine::ImageView> _underscoreImage;
    engine::Handle<engine::GameObject> _crossedImage;
    std::vector<engine::Handle<engine::GameObject>> _wrongMarks;
    char16_t _reqLetter = 0;
    char16_t _letter = 0;
    bool _blocked = false;
    State _state = State::Default;
    std::optional<engine::Color> _openedColor;
};
