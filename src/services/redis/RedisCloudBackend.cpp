#include "services/redis/RedisCloudBackend.h"

#include <hiredis/hiredis.h>
#include <sys/time.h>

#include <memory>
#include <utility>

namespace {
timeval ToTimeval(std::chrono::milliseconds duration) {
    timeval tv{};
    tv.tv_sec = static_cast<time_t>(duration.count() / 1000);
    tv.tv_usec = static_cast<suseconds_t>((duration.count() % 1000) * 1000);
    return tv;
}

struct ReplyDeleter {
    void operator()(redisReply* reply) const { freeReplyObject(reply); }
};
}  // namespace

struct RedisCloudBackend::Reply {
    std::unique_ptr<redisReply, ReplyDeleter> reply;
};

RedisCloudBackend::RedisCloudBackend(RedisUrl url, Timeouts timeouts)
    : url_(std::move(url)), timeouts_(timeouts) {}

RedisCloudBackend::~RedisCloudBackend() {
    Disconnect();
}

std::string RedisCloudBackend::ServerKey(const std::string& playerId, const std::string& key) {
    return KeyPrefix + playerId + ":" + key;
}

void RedisCloudBackend::Disconnect() {
    if (context_) {
        redisFree(context_);
        context_ = nullptr;
    }
}

std::string RedisCloudBackend::Connect() {
    context_ = redisConnectWithTimeout(url_.host.c_str(), url_.port, ToTimeval(timeouts_.connect));
    if (!context_) {
        return "cannot connect to " + Describe() + ": out of memory";
    }
    if (context_->err) {
        std::string error = "cannot connect to " + Describe() + ": " + context_->errstr;
        Disconnect();
        return error;
    }
    if (redisSetTimeout(context_, ToTimeval(timeouts_.command)) != REDIS_OK) {
        Disconnect();
        return "cannot set the time limit of commands to " + Describe();
    }
    Reply reply;
    if (!url_.password.empty()) {
        std::vector<std::string> auth{"AUTH"};
        if (!url_.user.empty()) {
            auth.push_back(url_.user);
        }
        auth.push_back(url_.password);
        if (std::string error = Command(auth, "log in", reply); !error.empty()) {
            Disconnect();
            return error;
        }
    }
    if (url_.db != 0) {
        if (std::string error =
                Command({"SELECT", std::to_string(url_.db)}, "select the database", reply);
            !error.empty()) {
            Disconnect();
            return error;
        }
    }
    return {};
}

std::string RedisCloudBackend::Command(const std::vector<std::string>& arguments, const char* what,
                                       Reply& reply) {
    std::vector<const char*> argv;
    std::vector<std::size_t> lengths;
    for (const auto& argument : arguments) {
        argv.push_back(argument.data());
        lengths.push_back(argument.size());
    }
    reply.reply.reset(static_cast<redisReply*>(
        redisCommandArgv(context_, static_cast<int>(argv.size()), argv.data(), lengths.data())));
    if (!reply.reply) {
        // An I/O error or a timeout: the connection cannot be trusted any more.
        std::string error = std::string("cannot ") + what + " on " + Describe() + ": " +
                            (context_->err ? context_->errstr : "no reply");
        Disconnect();
        return error;
    }
    if (reply.reply->type == REDIS_REPLY_ERROR) {
        return std::string("cannot ") + what + " on " + Describe() + ": " +
               std::string(reply.reply->str, reply.reply->len);
    }
    return {};
}

ICloudBackend::Result RedisCloudBackend::Synchronize(const Exchange& exchange) {
    Result result;
    if (!context_) {
        if (std::string error = Connect(); !error.empty()) {
            result.error = std::move(error);
            return result;
        }
    }
    Reply reply;
    for (const auto& [key, value] : exchange.writes) {
        if (std::string error =
                Command({"SET", ServerKey(exchange.playerId, key), value}, "write", reply);
            !error.empty()) {
            result.error = std::move(error);
            return result;
        }
    }
    for (const auto& key : exchange.keys) {
        if (std::string error = Command({"GET", ServerKey(exchange.playerId, key)}, "read", reply);
            !error.empty()) {
            result.values.clear();
            result.error = std::move(error);
            return result;
        }
        if (reply.reply->type == REDIS_REPLY_STRING) {
            result.values.emplace(key, std::string(reply.reply->str, reply.reply->len));
        } else if (reply.reply->type != REDIS_REPLY_NIL) {
            result.values.clear();
            result.error = "the value of '" + key + "' on " + Describe() + " is not a text";
            return result;
        }
    }
    result.ok = true;
    return result;
}
