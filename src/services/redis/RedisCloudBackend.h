#pragma once

#include <chrono>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "services/ICloudBackend.h"
#include "services/redis/RedisUrl.h"

struct redisContext;

// The cloud on a Redis server: each player's value of a key lives under
// "picquiz:" + player id + ":" + key (so the game's snapshot is "picquiz:<player>:data").
//
// Time: the exchange's deadline covers all of it (connecting, logging in, every send and every
// read), and within it each wait for the server is bounded as well, so a server that trickles
// its answer is given up at the deadline, not when it ends. A connection that failed or timed
// out is dropped (half an answer may still be on its way) and made afresh by the next exchange.
//
// Size: a value is read as a bounded range, and no answer of the server is read past a value's
// largest size, so a huge value (or a server that answers with one) costs no more memory than a
// snapshot.
//
// The password is sent to log in and nowhere else: messages name the server by its redacted
// address.
class RedisCloudBackend final : public ICloudBackend {
public:
    struct Timeouts {
        std::chrono::milliseconds connect{2000};
        // The longest wait for the server to take or send the next bytes.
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
    struct Reply;
    // Each of these returns false with `result` saying what failed (and drops the connection
    // when it can no longer be trusted).
    bool Connect(Result& result);
    bool Command(const std::vector<std::string>& arguments, const std::string& what, Reply& reply,
                 Result& result);
    bool Send(const std::string& bytes, const std::string& what, Result& result);
    bool Receive(const std::string& what, Reply& reply, Result& result);
    // Reads `key` within the value's largest size: absent when it holds nothing.
    bool ReadValue(const std::string& playerId, const std::string& key, Result& result);
    bool Fail(Result& result, Failure failure, std::string error, bool dropConnection);
    // Whether the server answered with an error (one that begins with `code`).
    static bool IsError(const Reply& reply, std::string_view code = {});
    void Disconnect();
    // What is left of the deadline for one wait: at most the command's time limit.
    std::chrono::milliseconds NextWait() const;

    RedisUrl url_;
    Timeouts timeouts_;
    Clock::time_point deadline_ = Clock::time_point::max();  // of the exchange under way
    redisContext* context_ = nullptr;
};
