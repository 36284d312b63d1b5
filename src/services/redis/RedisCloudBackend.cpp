#include "services/redis/RedisCloudBackend.h"

#include <hiredis/hiredis.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <string_view>
#include <utility>

#include "engine/Printable.h"

namespace {
using Failure = ICloudBackend::Failure;

// The longest answer read: a value of the largest size with its framing ("$65536\r\n...\r\n").
// Counted over every byte of the answer, so an answer of many small parts is bounded too.
constexpr std::size_t MaxAnswerBytes = ICloudBackend::MaxValueBytes + 64;
constexpr std::size_t ReadChunkBytes = 16 * 1024;
// Enough of a server's error text to recognise it.
constexpr std::size_t MaxServerTextBytes = 200;

timeval ToTimeval(std::chrono::milliseconds duration) {
    timeval tv{};
    tv.tv_sec = static_cast<time_t>(duration.count() / 1000);
    tv.tv_usec = static_cast<suseconds_t>((duration.count() % 1000) * 1000);
    return tv;
}

std::string Text(std::chrono::milliseconds duration) {
    return duration.count() % 1000 == 0 ? std::to_string(duration.count() / 1000) + " s"
                                        : std::to_string(duration.count()) + " ms";
}

struct ReplyDeleter {
    void operator()(redisReply* reply) const { freeReplyObject(reply); }
};
struct CommandDeleter {
    void operator()(char* command) const { redisFreeCommand(command); }
};

// The outcome of waiting for the socket: ready, or why not.
enum class Wait { Ready, NoTimeLeft, Silent, Failed };

// `wait` is the longest wait, `wait` shorter than `limit` when the deadline cuts it short.
Wait WaitFor(int fd, short events, std::chrono::milliseconds wait,
             std::chrono::milliseconds limit) {
    if (wait <= std::chrono::milliseconds::zero()) {
        return Wait::NoTimeLeft;
    }
    pollfd entry{fd, events, 0};
    for (;;) {
        const int ready = ::poll(&entry, 1, static_cast<int>(wait.count()));
        if (ready > 0) {
            return Wait::Ready;
        }
        if (ready == 0) {
            return wait < limit ? Wait::NoTimeLeft : Wait::Silent;
        }
        if (errno != EINTR) {
            return Wait::Failed;
        }
    }
}
}  // namespace

struct RedisCloudBackend::Reply {
    std::unique_ptr<redisReply, ReplyDeleter> reply;
};

bool RedisCloudBackend::IsError(const Reply& reply, std::string_view code) {
    return reply.reply && reply.reply->type == REDIS_REPLY_ERROR &&
           std::string_view(reply.reply->str, reply.reply->len).substr(0, code.size()) == code;
}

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

std::chrono::milliseconds RedisCloudBackend::NextWait() const {
    const Clock::time_point now = Clock::now();
    if (now >= deadline_) {
        return std::chrono::milliseconds::zero();
    }
    // Rounded up, so that a few microseconds left still make a wait that can time out.
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline_ - now);
    return std::min(left, timeouts_.command);
}

bool RedisCloudBackend::Fail(Result& result, Failure failure, std::string error,
                             bool dropConnection) {
    if (dropConnection) {
        Disconnect();
    }
    result.ok = false;
    result.failure = failure;
    result.error = std::move(error);
    result.values.clear();
    return false;
}

bool RedisCloudBackend::Connect(Result& result) {
    const std::chrono::milliseconds wait = std::min(NextWait(), timeouts_.connect);
    if (wait <= std::chrono::milliseconds::zero()) {
        return Fail(result, Failure::Timeout, "no time left to connect to " + Describe(), false);
    }
    context_ = redisConnectWithTimeout(url_.host.c_str(), url_.port, ToTimeval(wait));
    if (!context_) {
        return Fail(result, Failure::Other, "cannot connect to " + Describe() + ": out of memory",
                    false);
    }
    if (context_->err) {
        // hiredis reports its own connect timeout with the text of ETIMEDOUT.
        const bool timedOut = std::strcmp(context_->errstr, std::strerror(ETIMEDOUT)) == 0;
        std::string error = "cannot connect to " + Describe() + ": " + context_->errstr;
        return Fail(result, timedOut ? Failure::Timeout : Failure::Unreachable, std::move(error),
                    true);
    }
    Reply reply;
    if (!url_.password.empty()) {
        std::vector<std::string> auth{"AUTH"};
        if (!url_.user.empty()) {
            auth.push_back(url_.user);
        }
        auth.push_back(url_.password);
        if (!Command(auth, "log in", reply, result)) {
            if (IsError(reply)) {
                result.failure = Failure::LoginRefused;
            }
            Disconnect();
            return false;
        }
    }
    if (url_.db != 0 &&
        !Command({"SELECT", std::to_string(url_.db)}, "select the database", reply, result)) {
        Disconnect();
        return false;
    }
    return true;
}

bool RedisCloudBackend::Send(const std::string& bytes, const std::string& what, Result& result) {
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        const std::chrono::milliseconds wait = NextWait();
        switch (WaitFor(context_->fd, POLLOUT, wait, timeouts_.command)) {
            case Wait::Ready:
                break;
            case Wait::NoTimeLeft:
                return Fail(result, Failure::Timeout,
                            "cannot " + what + " on " + Describe() + " in time: it took " +
                                std::to_string(sent) + " of " + std::to_string(bytes.size()) +
                                " bytes",
                            true);
            case Wait::Silent:
                return Fail(
                    result, Failure::Timeout,
                    "cannot " + what + " on " + Describe() + ": it took nothing for " + Text(wait),
                    true);
            case Wait::Failed:
                return Fail(result, Failure::Other,
                            "cannot " + what + " on " + Describe() + ": " + std::strerror(errno),
                            true);
        }
        const ssize_t written = ::send(context_->fd, bytes.data() + sent, bytes.size() - sent,
                                       MSG_NOSIGNAL | MSG_DONTWAIT);
        if (written < 0) {
            if (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK) {
                continue;
            }
            return Fail(result, Failure::Unreachable,
                        "cannot " + what + " on " + Describe() + ": " + std::strerror(errno), true);
        }
        sent += static_cast<std::size_t>(written);
    }
    return true;
}

bool RedisCloudBackend::Receive(const std::string& what, Reply& reply, Result& result) {
    std::size_t received = 0;
    char chunk[ReadChunkBytes];
    for (;;) {
        void* answer = nullptr;
        if (redisReaderGetReply(context_->reader, &answer) != REDIS_OK) {
            return Fail(result, Failure::Other,
                        "the answer of " + Describe() + " to " + what +
                            " is not Redis's protocol: " + context_->reader->errstr,
                        true);
        }
        if (answer) {
            reply.reply.reset(static_cast<redisReply*>(answer));
            return true;
        }
        if (received > MaxAnswerBytes) {
            return Fail(result, Failure::TooLarge,
                        "the answer of " + Describe() + " to " + what + " is larger than " +
                            std::to_string(ICloudBackend::MaxValueBytes) +
                            " bytes, the most a cloud value may hold: not read on",
                        true);
        }
        const std::chrono::milliseconds wait = NextWait();
        switch (WaitFor(context_->fd, POLLIN, wait, timeouts_.command)) {
            case Wait::Ready:
                break;
            case Wait::NoTimeLeft:
                return Fail(result, Failure::Timeout,
                            "no whole answer from " + Describe() + " to " + what + " in time (" +
                                std::to_string(received) + " bytes of it came)",
                            true);
            case Wait::Silent:
                return Fail(
                    result, Failure::Timeout,
                    Describe() + " sent nothing for " + Text(wait) + " while answering " + what,
                    true);
            case Wait::Failed:
                return Fail(result, Failure::Other,
                            "cannot " + what + " on " + Describe() + ": " + std::strerror(errno),
                            true);
        }
        const ssize_t count = ::recv(context_->fd, chunk, sizeof chunk, MSG_DONTWAIT);
        if (count == 0) {
            return Fail(result, Failure::Unreachable,
                        Describe() + " closed the connection while answering " + what, true);
        }
        if (count < 0) {
            if (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK) {
                continue;
            }
            return Fail(result, Failure::Unreachable,
                        "cannot " + what + " on " + Describe() + ": " + std::strerror(errno), true);
        }
        received += static_cast<std::size_t>(count);
        if (redisReaderFeed(context_->reader, chunk, static_cast<std::size_t>(count)) != REDIS_OK) {
            return Fail(result, Failure::Other,
                        "cannot " + what + " on " + Describe() + ": out of memory", true);
        }
    }
}

bool RedisCloudBackend::Command(const std::vector<std::string>& arguments, const std::string& what,
                                Reply& reply, Result& result) {
    std::vector<const char*> argv;
    std::vector<std::size_t> lengths;
    for (const auto& argument : arguments) {
        argv.push_back(argument.data());
        lengths.push_back(argument.size());
    }
    char* formatted = nullptr;
    const int length = redisFormatCommandArgv(&formatted, static_cast<int>(argv.size()),
                                              argv.data(), lengths.data());
    const std::unique_ptr<char, CommandDeleter> command(formatted);
    if (length < 0 || !command) {
        return Fail(result, Failure::Other, "cannot " + what + ": out of memory", false);
    }
    if (!Send(std::string(command.get(), static_cast<std::size_t>(length)), what, result) ||
        !Receive(what, reply, result)) {
        return false;
    }
    if (reply.reply->type == REDIS_REPLY_ERROR) {
        const std::string text(reply.reply->str, reply.reply->len);
        // A server that wants a password answers every command so.
        const Failure failure = IsError(reply, "NOAUTH") ? Failure::LoginRefused : Failure::Other;
        return Fail(result, failure,
                    "cannot " + what + " on " + Describe() + ": " +
                        engine::Printable(text, MaxServerTextBytes),
                    false);
    }
    return true;
}

bool RedisCloudBackend::ReadValue(const std::string& playerId, const std::string& key,
                                  Result& result) {
    const std::string serverKey = ServerKey(playerId, key);
    const std::string what = "read '" + key + "'";
    Reply reply;
    // One byte more than a value may hold tells a value that is too large from one that fits.
    if (!Command({"GETRANGE", serverKey, "0", std::to_string(MaxValueBytes)}, what, reply,
                 result)) {
        if (IsError(reply, "WRONGTYPE")) {
            return Fail(result, Failure::Other,
                        "the value of '" + key + "' on " + Describe() + " is not a text", false);
        }
        return false;
    }
    if (reply.reply->type != REDIS_REPLY_STRING) {
        return Fail(result, Failure::Other,
                    "the answer of " + Describe() + " to " + what + " is not a text", true);
    }
    std::string value(reply.reply->str, reply.reply->len);
    if (value.size() > MaxValueBytes) {
        std::string size = "more than " + std::to_string(MaxValueBytes);
        if (Command({"STRLEN", serverKey}, "measure '" + key + "'", reply, result) &&
            reply.reply->type == REDIS_REPLY_INTEGER) {
            size = std::to_string(reply.reply->integer);
        }
        return Fail(result, Failure::TooLarge,
                    "the value of '" + key + "' on " + Describe() + " has " + size +
                        " bytes, more than a cloud value: not read",
                    false);
    }
    if (value.empty()) {
        // A range of a missing key is empty too: only an empty value is read as one.
        if (!Command({"EXISTS", serverKey}, what, reply, result)) {
            return false;
        }
        if (reply.reply->type != REDIS_REPLY_INTEGER || reply.reply->integer == 0) {
            return true;
        }
    }
    result.values.emplace(key, std::move(value));
    return true;
}

ICloudBackend::Result RedisCloudBackend::Synchronize(const Exchange& exchange) {
    Result result;
    deadline_ = exchange.deadline;
    if (!context_ && !Connect(result)) {
        return result;
    }
    for (const auto& [key, value] : exchange.writes) {
        Reply reply;
        // From here a failure cannot say that nothing was written: the server may have the
        // command whole and apply it after the answer is given up.
        result.maybeWritten = true;
        if (!Command({"SET", ServerKey(exchange.playerId, key), value}, "write '" + key + "'",
                     reply, result)) {
            return result;
        }
    }
    for (const auto& key : exchange.keys) {
        if (!ReadValue(exchange.playerId, key, result)) {
            return result;
        }
    }
    result.ok = true;
    result.maybeWritten = false;
    return result;
}
