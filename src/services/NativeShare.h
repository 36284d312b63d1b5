#pragma once

#include <memory>

#include "services/IShareSheet.h"

// The share sheet in use (one per engine context). The platform installs its own at start-up;
// until then (and in tests that install none) a share only logs.
class NativeShare {
public:
    static IShareSheet& Sheet();
    // None puts the logging sheet back.
    static void Install(std::unique_ptr<IShareSheet> sheet);
};
