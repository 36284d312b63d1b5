#pragma once

#include <chrono>
#include <functional>
#include <thread>

#include "support/EngineHarness.h"

namespace testing_support {

// Runs frames until `done` holds or `limit` of real time has passed, and says whether it held.
// For answers that come from another thread (the cloud store's worker answers within 10 s of
// real time, whatever the frames' step); nothing here measures how long they took.
inline bool FramesUntil(EngineHarness& harness, const std::function<bool()>& done,
                        std::chrono::seconds limit = std::chrono::seconds(20)) {
    const auto until = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > until) {
            return false;
        }
        harness.Frames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

}  // namespace testing_support
