#include "engine/Input.h"

#include <algorithm>
#include <utility>

namespace engine {

bool Input::GetKeyDown(Key key) {
    return std::find(down_.begin(), down_.end(), key) != down_.end();
}

bool Input::GetKeyUp(Key key) {
    return std::find(up_.begin(), up_.end(), key) != up_.end();
}

void Input::PressKey(Key key) {
    down_.push_back(key);
}

void Input::ReleaseKey(Key key) {
    up_.push_back(key);
}

void Input::QueuePointer(PointerPhase phase, Vec2 position, int pointerId) {
    pointers_.push_back(PointerInput{phase, position, pointerId});
    lastTouch_ = position;
}

std::vector<PointerInput> Input::TakePointerEvents() {
    return std::exchange(pointers_, {});
}

void Input::EndFrame() {
    down_.clear();
    up_.clear();
    typed_.clear();
}

void Input::Reset() {
    EndFrame();
    pointers_.clear();
    lastTouch_ = {};
}

}  // namespace engine
