#pragma once

#include <string>
#include <vector>

#include "engine/Math.h"

namespace engine {

enum class Key { Escape, Enter, Backspace, Space };

enum class PointerPhase { Down, Up };

struct PointerInput {
    PointerPhase phase = PointerPhase::Down;
    Vec2 position;  // world units
    int pointerId = 0;
};

// Input of the current frame. The backend feeds it before the frame; the engine clears the
// per-frame parts after it. The back key is Escape (and the phone's back button).
class Input {
public:
    static bool GetKeyDown(Key key);
    static bool GetKeyUp(Key key);
    // Position of the last pointer press or release, in world units.
    static Vec2 LastTouchPosition() { return lastTouch_; }
    // Text typed during this frame (UTF-8).
    static const std::string& TypedText() { return typed_; }

    // Backend side.
    static void PressKey(Key key);
    static void ReleaseKey(Key key);
    static void AddText(const std::string& text) { typed_ += text; }
    static void QueuePointer(PointerPhase phase, Vec2 position, int pointerId = 0);
    static std::vector<PointerInput> TakePointerEvents();
    static void EndFrame();
    static void Reset();

private:
    static inline std::vector<Key> down_;
    static inline std::vector<Key> up_;
    static inline std::vector<PointerInput> pointers_;
    static inline std::string typed_;
    static inline Vec2 lastTouch_{};
};

}  // namespace engine
