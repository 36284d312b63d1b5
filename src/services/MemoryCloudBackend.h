#pragma once

#include <map>
#include <mutex>
#include <string>

#include "services/ICloudBackend.h"

// Values kept in memory, per player: the store before the game installs a real one, and tests.
class MemoryCloudBackend final : public ICloudBackend {
public:
    Result Synchronize(const Exchange& exchange) override;
    std::string Describe() const override { return "memory"; }

    // What a player's key holds now; empty when nothing. Any thread.
    std::string Stored(const std::string& playerId, const std::string& key) const;

private:
    mutable std::mutex lock_;
    std::map<std::string, std::map<std::string, std::string>> values_;  // player -> key -> value
};
