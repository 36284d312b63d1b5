#pragma once

#include <string>
#include <vector>

#include "engine/Math.h"

namespace engine {

// None stands for no key (text events).
enum class Key { Escape, Enter, Backspace, Space, None };

// One key of the frame, in the order the keyboard gave them: a key going down or up, or text
// the keyboard produced (UTF-8, with the key None).
enum class KeyPhase { Down, Up, Text };
struct KeyEvent {
    KeyPhase phase = KeyPhase::Down;
    Key key = Key::None;
    std::string text;
};

enum class PointerPhase { Down, Up };

struct PointerInput {
    PointerPhase phase = PointerPhase::Down;
    Vec2 position;  // world units
    int pointerId = 0;
};

// Input of the current frame (the current context's). The backend feeds it before the frame;
// the engine clears the per-frame parts after it. The back key is Escape (and the phone's back
// button).
class Input {
public:
    static bool GetKeyDown(Key key);
    static bool GetKeyUp(Key key);
    // Position of the last pointer press or release, in world units.
    static Vec2 LastTouchPosition();
    // Text typed during this frame (UTF-8).
    static const std::string& TypedText();
    // This frame's keys and text in order; the engine hands them to the key handlers.
    static const std::vector<KeyEvent>& KeyEvents();

    // Backend side.
    static void PressKey(Key key);
    static void ReleaseKey(Key key);
    static void AddText(const std::string& text);
    static void QueuePointer(PointerPhase phase, Vec2 position, int pointerId = 0);
    static std::vector<PointerInput> TakePointerEvents();
    // Whether keys, text or pointer events wait for the next frame.
    static bool Pending();
    static void EndFrame();
    // Drops everything queued, as at the start.
    static void Reset();
};

}  // namespace engine
