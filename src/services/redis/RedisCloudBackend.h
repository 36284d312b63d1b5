#pragma once

#include <chrono>
#include <string>
#include <utility>
#include <vector>

#include "services/ICloudBackend.h"
#include "services/redis/RedisUrl.h"

struct redisContext;

// The cloud on a Redis server: each player's value of a key lives under
// "picquiz:" + player id + ":" + key (so the game's snapshot is "picquiz:<player>:data").
// Connecting and every command have time limits; a connection that failed or timed out is
// dropped and made again at the next synchronise. The password is sent to log in and nowhere
// else: messages name the server by its redacted address.
class RedisCloudBackend final : public ICloudBackend {
public:
    struct Timeouts {
        std::chrono::milliseconds connect{2000};
        std::chrono::milliseconds command{2000};
    };

    static constexpr const char* KeyPrefix = "picquiz:";

    explicit RedisCloudBackend(RedisUrl url) : RedisCloudBackend(std::move(url), Timeouts()) {}
    RedisCloudBackend(RedisUrl url, Timeouts timeouts);
    ~RedisCloudBackend() override;
    RedisCloudBackend(const RedisCloudBackend&) = delete;
    RedisCloudBackend& operator=(const RedisCloudBackend&) = delete;

    Result Synchronize(const Exchange& exchange) override;
    std::string Describe() const override { return "the Redis server " + url_.Redacted(); }

    static std::string ServerKey(const std::string& playerId, const std::string& key);

private:
    // Empty on success, else what failed.
    std::string Connect();
    void Disconnect();
    // Runs one command; on failure says what failed (and drops a broken connection).
    struct Reply;
    std::string Command(const std::vector<std::string>& arguments, const char* what, Reply& reply);

    RedisUrl url_;
    Timeouts timeouts_;
    redisContext* context_ = nullptr;
};
