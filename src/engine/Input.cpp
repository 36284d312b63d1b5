/*
 * Collects keys, text and pointer events in the input state of the current context and answers
 * queries about them. The backend's calls append, and the getters read without consuming. Keys and
 * text last until EndFrame, while pointer events stay queued until TakePointerEvents.
 */
#include "engine/Input.h"

#include <algorithm>
#include <utility>

#include "engine/Context.h"
#include "engine/ContextParts.h"

namespace engine {
namespace {
InputState& State() {
    return Context::Current().Parts().input;
}
}  // namespace

bool Input::GetKeyDown(Key key) {
    const auto& down = State().down;
    return std::find(down.begin(), down.end(), key) != down.end();
}

bool Input::GetKeyUp(Key key) {
    const auto& up = State().up;
    return std::find(up.begin(), up.end(), key) != up.end();
}

Vec2 Input::LastTouchPosition() {
    return State().lastTouch;
}

const std::string& Input::TypedText() {
    return State().typed;
}

const std::vector<KeyEvent>& Input::KeyEvents() {
    return State().keys;
}

// Recorded twice: in down for GetKeyDown and in keys to keep the order among presses, releases and
// text.
void Input::PressKey(Key key) {
    State().down.push_back(key);
    State().keys.push_back(KeyEvent{KeyPhase::Down, key, {}});
}

void Input::ReleaseKey(Key key) {
    State().up.push_back(key);
    State().keys.push_back(KeyEvent{KeyPhase::Up, key, {}});
}

void Input::AddText(const std::string& text) {
    if (text.empty()) {
        return;
    }
    State().typed += text;
    State().keys.push_back(KeyEvent{KeyPhase::Text, Key::None, text});
}

void Input::QueuePointer(PointerPhase phase, Vec2 position, int pointerId) {
    InputState& state = State();
    state.pointers.push_back(PointerInput{phase, position, pointerId});
    state.lastTouch = position;
}

// Hands the queue over and leaves an empty one, so each event is delivered once.
std::vector<PointerInput> Input::TakePointerEvents() {
    return std::exchange(State().pointers, {});
}

bool Input::Pending() {
    const InputState& state = State();
    // Looking at keys is enough for presses, releases and text, since each of them adds an entry
    // there.
    return !state.pointers.empty() || !state.keys.empty();
}

// Pointer events not yet taken and the last touch position survive the end of the frame.
void Input::EndFrame() {
    InputState& state = State();
    state.down.clear();
    state.up.clear();
    state.typed.clear();
    state.keys.clear();
}

void Input::Reset() {
    State() = InputState{};
}

}  // namespace engine
