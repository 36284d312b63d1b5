/*
 * Runs a redis-server child process and tracks it by pid and port. Start picks a port, StartOn
 * spawns the server and polls until a TCP connection succeeds, and Stop kills and reaps it, then
 * waits for the port to close. The port outlives Stop, so a URL handed out earlier still fits
 * after a restart.
 */
#include "support/RedisServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <thread>
#include <vector>

extern char** environ;

namespace testing_support {
namespace fs = std::filesystem;

namespace {
// Binding to port 0 makes the kernel choose a free port, which getsockname reads back. The socket
// is closed before the server starts, so nothing reserves the port in between. Returns 0 on
// failure.
int FreePort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    socklen_t length = sizeof(address);
    int port = 0;
    if (fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
        port = ntohs(address.sin_port);
    }
    if (fd >= 0) {
        ::close(fd);
    }
    return port;
}

// A completed connect is the whole test: no Redis command is sent, so it shows that something
// listens on the port, not that the password works.
bool Accepts(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) {
        return false;
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    const bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
    ::close(fd);
    return ok;
}
}  // namespace

RedisServer::RedisServer() = default;

// The folder goes after the server has stopped: members outlive the destructor's body.
RedisServer::~RedisServer() {
    Stop();
}

std::string RedisServer::Url(int db) const {
    return "redis://default:" + std::string(Password) + "@127.0.0.1:" + std::to_string(port_) +
           "/" + std::to_string(db);
}

std::string RedisServer::Start() {
    if (pid_ > 0) {
        return {};
    }
    if (port_ != 0) {
        return StartOn(port_);  // a restart keeps the address
    }
    std::string error;
    // The free port may be taken between the look and the start: try a few.
    for (int attempt = 0; attempt < 3; ++attempt) {
        const int port = FreePort();
        if (port == 0) {
            error = "no free port on 127.0.0.1";
            continue;
        }
        error = StartOn(port);
        if (error.empty()) {
            // Kept only after a success, so a failed attempt looks for a new port while later
            // starts reuse this one.
            port_ = port;
            return {};
        }
    }
    return error;
}

std::string RedisServer::StartOn(int port) {
    const std::string portText = std::to_string(port);
    const std::string log = (dir_ / "redis.log").string();
    std::vector<std::string> args = {"redis-server",
                                     "--port",
                                     portText,
                                     "--bind",
                                     "127.0.0.1",
                                     "--save",
                                     "",
                                     "--appendonly",
                                     "no",
                                     "--dir",
                                     dir_.Path().string(),
                                     "--requirepass",
                                     Password,
                                     "--logfile",
                                     log,
                                     "--daemonize",
                                     "no"};
    // These pointers lead into the strings of `args`, which must stay unchanged until the spawn;
    // the null pointer ends the list.
    std::vector<char*> argv;
    for (auto& arg : args) {
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);
    pid_t pid = -1;
    // posix_spawnp returns the error number itself, so the message is built from `rc` and not from
    // errno.
    if (const int rc = posix_spawnp(&pid, "redis-server", nullptr, nullptr, argv.data(), environ);
        rc != 0) {
        return std::string("cannot run redis-server (install it with scripts/setup): ") +
               std::strerror(rc);
    }
    // Bounded: a server that neither answers nor exits within 10 s counts as not started.
    for (int i = 0; i < 200; ++i) {
        if (Accepts(port)) {
            // Stored only once the port answers, so a failed start leaves pid_ at -1 and Stop has
            // nothing to kill.
            pid_ = pid;
            return {};
        }
        int status = 0;
        // With WNOHANG the call gives 0 while the child runs. A match means it has exited and is
        // already reaped, so this path needs no kill.
        if (::waitpid(pid, &status, WNOHANG) == pid) {
            std::ifstream in(log);
            const std::string text((std::istreambuf_iterator<char>(in)),
                                   std::istreambuf_iterator<char>());
            return "redis-server exited at start: " +
                   text.substr(text.size() > 400 ? text.size() - 400 : 0);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    return "redis-server did not answer on port " + portText;
}

void RedisServer::Stop() {
    if (pid_ <= 0) {
        return;
    }
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
    // Makes a second Stop, such as the destructor's after an explicit one, return at once.
    pid_ = -1;
    // Until the port is closed, a restart on it would fail.
    for (int i = 0; i < 100 && Accepts(port_); ++i) {
        // At most 100 waits of 20 ms, about 2 s; after that Stop returns even if the port still
        // accepts.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

}  // namespace testing_support
