#pragma once

#include <string>

#include "services/ICloudBackend.h"

// The cloud of a browser with none set up: every save and load fails and says so, so that the
// settings' toast tells the player plainly, and nothing claims a save that would be gone at the
// next visit.
class NoCloudBackend final : public ICloudBackend {
public:
    Result Synchronize(const Exchange& exchange) override;
    std::string Describe() const override { return "no cloud (none is set up for the browser)"; }
};
