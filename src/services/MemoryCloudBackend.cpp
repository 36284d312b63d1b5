/*
 * Keeps each player's values in a map in memory, under one lock, so that Stored can be called from
 * another thread during an exchange.
 */
#include "services/MemoryCloudBackend.h"

ICloudBackend::Result MemoryCloudBackend::Synchronize(const Exchange& exchange) {
    const std::lock_guard guard(lock_);
    auto& player = values_[exchange.playerId];
    for (const auto& [key, value] : exchange.writes) {
        player[key] = value;
    }
    Result result;
    result.ok = true;
    // Read after the writes, so a key just written returns its new value; one without a value is
    // left out.
    for (const auto& key : exchange.keys) {
        if (const auto it = player.find(key); it != player.end()) {
            result.values.emplace(key, it->second);
        }
    }
    return result;
}

std::string MemoryCloudBackend::Stored(const std::string& playerId, const std::string& key) const {
    const std::lock_guard guard(lock_);
    const auto player = values_.find(playerId);
    if (player == values_.end()) {
        return {};
    }
    const auto it = player->second.find(key);
    return it == player->second.end() ? std::string() : it->second;
}
