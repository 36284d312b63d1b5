/*
 * Keeps a copy of the latest list and counts draws.
 */
#include "platform/null/NullBackend.h"

namespace platform {

void NullBackend::Draw(const engine::DrawList& list) {
    last_ = list;
    ++frames_;
}

}  // namespace platform
