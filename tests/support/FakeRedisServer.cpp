#include "support/FakeRedisServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>

namespace testing_support {

namespace {
// One command of the protocol's request form (*N then N bulk texts) from the front of `buffer`,
// which loses it; false while it is not all there.
bool TakeCommand(std::string& buffer, std::vector<std::string>& command) {
    command.clear();
    std::size_t at = 0;
    const auto number = [&](char kind, long& out) {
        if (at >= buffer.size() || buffer[at] != kind) {
            return false;
        }
        const std::size_t end = buffer.find("\r\n", at);
        if (end == std::string::npos) {
            return false;
        }
        out = std::stol(buffer.substr(at + 1, end - at - 1));
        at = end + 2;
        return true;
    };
    long count = 0;
    if (!number('*', count)) {
        return false;
    }
    for (long i = 0; i < count; ++i) {
        long length = 0;
        if (!number('$', length) || buffer.size() < at + static_cast<std::size_t>(length) + 2) {
            return false;
        }
        command.push_back(buffer.substr(at, static_cast<std::size_t>(length)));
        at += static_cast<std::size_t>(length) + 2;
    }
    buffer.erase(0, at);
    return true;
}

std::string Upper(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

std::string Bulk(const std::string& text) {
    return "$" + std::to_string(text.size()) + "\r\n" + text + "\r\n";
}
}  // namespace

FakeRedisServer::FakeRedisServer() = default;

FakeRedisServer::~FakeRedisServer() {
    {
        const std::lock_guard guard(lock_);
        stop_ = true;
        for (const int fd : clients_) {
            ::shutdown(fd, SHUT_RDWR);  // ends a blocked read or send
        }
    }
    stopped_.notify_all();
    if (listener_ >= 0) {
        ::shutdown(listener_, SHUT_RDWR);
    }
    if (acceptor_.joinable()) {
        acceptor_.join();
    }
    for (auto& thread : served_) {
        thread.join();
    }
    for (const int fd : clients_) {
        ::close(fd);
    }
    if (listener_ >= 0) {
        ::close(listener_);
    }
}

std::string FakeRedisServer::Start() {
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        ::listen(listener_, 8) != 0 ||
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        return std::string("cannot listen on 127.0.0.1: ") + std::strerror(errno);
    }
    port_ = ntohs(address.sin_port);
    acceptor_ = std::thread([this] { Accept(); });
    return {};
}

std::string FakeRedisServer::Url() const {
    return "redis://default:any-password@127.0.0.1:" + std::to_string(port_) + "/0";
}

void FakeRedisServer::SetManner(Manner manner) {
    const std::lock_guard guard(lock_);
    manner_ = manner;
}

void FakeRedisServer::SetTrickleInterval(std::chrono::milliseconds interval) {
    const std::lock_guard guard(lock_);
    trickleInterval_ = interval;
}

void FakeRedisServer::SetFloodBytes(std::size_t bytes) {
    const std::lock_guard guard(lock_);
    floodBytes_ = bytes;
}

std::chrono::milliseconds FakeRedisServer::TrickleInterval() const {
    const std::lock_guard guard(lock_);
    return trickleInterval_;
}

std::size_t FakeRedisServer::FloodBytes() const {
    const std::lock_guard guard(lock_);
    return floodBytes_;
}

bool FakeRedisServer::WaitUntilClientLeftMidAnswer(std::chrono::milliseconds limit) {
    std::unique_lock guard(lock_);
    return stopped_.wait_for(guard, limit, [&] { return leftMidAnswer_.load(); });
}

void FakeRedisServer::NoteLeftMidAnswer() {
    {
        const std::lock_guard guard(lock_);
        leftMidAnswer_ = true;
    }
    stopped_.notify_all();
}

void FakeRedisServer::Accept() {
    for (;;) {
        const int fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        const std::lock_guard guard(lock_);
        if (fd < 0 || stop_) {
            if (fd >= 0) {
                ::close(fd);
            }
            return;
        }
        ++connections_;
        clients_.push_back(fd);
        served_.emplace_back([this, fd, manner = manner_] { Serve(fd, manner); });
    }
}

void FakeRedisServer::Serve(int fd, Manner manner) {
    std::string buffer;
    std::vector<std::string> command;
    char chunk[4096];
    for (;;) {
        while (TakeCommand(buffer, command)) {
            const std::string name = command.empty() ? std::string() : Upper(command[0]);
            bool going = true;
            if (manner == Manner::Flood && (name == "GET" || name == "GETRANGE")) {
                going = Flood(fd);
            } else if (manner == Manner::Trickle) {
                going = Trickle(fd, Answer(command));
            } else {
                const std::string answer = Answer(command);
                going = SendAll(fd, answer.data(), answer.size());
            }
            if (!going) {
                return;
            }
        }
        const ssize_t count = ::recv(fd, chunk, sizeof chunk, 0);
        if (count <= 0) {
            return;
        }
        buffer.append(chunk, static_cast<std::size_t>(count));
    }
}

std::string FakeRedisServer::Answer(const std::vector<std::string>& command) {
    const std::lock_guard guard(lock_);
    const std::string name = command.empty() ? std::string() : Upper(command[0]);
    const auto value = [&]() -> const std::string* {
        const auto it = command.size() > 1 ? values_.find(command[1]) : values_.end();
        return it == values_.end() ? nullptr : &it->second;
    };
    if (name == "AUTH" || name == "SELECT") {
        return "+OK\r\n";
    }
    if (name == "SET" && command.size() == 3) {
        values_[command[1]] = command[2];
        return "+OK\r\n";
    }
    if (name == "GET" && command.size() == 2) {
        return value() ? Bulk(*value()) : "$-1\r\n";
    }
    if (name == "GETRANGE" && command.size() == 4) {
        const std::string text = value() ? *value() : std::string();
        const std::size_t from = std::min<std::size_t>(std::stoul(command[2]), text.size());
        const std::size_t to = std::min<std::size_t>(std::stoul(command[3]) + 1, text.size());
        return Bulk(text.substr(from, to > from ? to - from : 0));
    }
    if (name == "STRLEN" && command.size() == 2) {
        return ":" + std::to_string(value() ? value()->size() : 0) + "\r\n";
    }
    if (name == "EXISTS" && command.size() == 2) {
        return value() ? ":1\r\n" : ":0\r\n";
    }
    return "-ERR unknown command\r\n";
}

bool FakeRedisServer::SendAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t sent = ::send(fd, data, size, MSG_NOSIGNAL);
        if (sent < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        bytesSent_ += static_cast<std::size_t>(sent);
        data += sent;
        size -= static_cast<std::size_t>(sent);
    }
    return true;
}

bool FakeRedisServer::Trickle(int fd, const std::string& answer) {
    const std::chrono::milliseconds interval = TrickleInterval();
    for (const char byte : answer) {
        {
            std::unique_lock guard(lock_);
            if (stopped_.wait_for(guard, interval, [&] { return stop_; })) {
                return false;
            }
        }
        char peek = 0;
        if (::recv(fd, &peek, 1, MSG_PEEK | MSG_DONTWAIT) == 0 || !SendAll(fd, &byte, 1)) {
            NoteLeftMidAnswer();
            return false;
        }
    }
    return true;
}

bool FakeRedisServer::Flood(int fd) {
    const std::size_t total = FloodBytes();
    const std::string head = "$" + std::to_string(total) + "\r\n";
    const std::string block(64 * 1024, 'x');
    if (!SendAll(fd, head.data(), head.size())) {
        NoteLeftMidAnswer();
        return false;
    }
    for (std::size_t left = total; left > 0;) {
        const std::size_t size = std::min(left, block.size());
        if (!SendAll(fd, block.data(), size)) {
            NoteLeftMidAnswer();
            return false;
        }
        left -= size;
    }
    return SendAll(fd, "\r\n", 2);
}

}  // namespace testing_support
