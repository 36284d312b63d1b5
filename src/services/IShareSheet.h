#pragma once

#include <string>

#include "engine/Math.h"

// The share sheet of the native-services layer: hands a message and a screenshot of the screen
// as it stands to the system, which lets the player send them on. It reports nothing back.
class IShareSheet {
public:
    virtual ~IShareSheet() = default;
    // `popoverAnchor` (world units) is where a popover sheet points on a large screen: the
    // position of the touch that asked for the share.
    virtual void ShareScreenshot(const std::string& text, engine::Vec2 popoverAnchor) = 0;
};
