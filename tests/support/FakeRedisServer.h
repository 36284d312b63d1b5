#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testing_support {

// A server on 127.0.0.1 that speaks just enough of Redis's protocol for the game's commands
// (AUTH, SELECT, SET, GET, GETRANGE, STRLEN, EXISTS), and answers them the way a slow or
// hostile server would. Values live in memory, shared by every connection; any password is
// taken. Each connection is served on a thread of its own; the destructor ends them all.
class FakeRedisServer {
public:
    enum class Manner {
        Honest,   // every answer at once
        Trickle,  // every answer one byte at a time, one byte every TrickleInterval()
        Flood,    // every answer a text of FloodBytes() bytes, whatever was asked
    };

    FakeRedisServer();
    ~FakeRedisServer();
    FakeRedisServer(const FakeRedisServer&) = delete;
    FakeRedisServer& operator=(const FakeRedisServer&) = delete;

    // Empty when it listens; else what went wrong.
    std::string Start();
    int Port() const { return port_; }
    // redis://default:<any password>@127.0.0.1:<port>/0
    std::string Url() const;

    // For the connections made from now on.
    void SetManner(Manner manner);
    void SetTrickleInterval(std::chrono::milliseconds interval);
    void SetFloodBytes(std::size_t bytes);
    std::chrono::milliseconds TrickleInterval() const;
    std::size_t FloodBytes() const;

    int Connections() const { return connections_; }
    // The bytes of answers sent, all connections together.
    std::size_t BytesSent() const { return bytesSent_; }
    // Whether a client hung up while an answer was still on its way to it.
    bool ClientLeftMidAnswer() const { return leftMidAnswer_; }
    // Waits, within `limit`, until a client has hung up mid-answer; says whether one has.
    bool WaitUntilClientLeftMidAnswer(std::chrono::milliseconds limit);

private:
    void Accept();
    void Serve(int fd, Manner manner);
    std::string Answer(const std::vector<std::string>& command);
    // False once the client has gone (or the server stops).
    bool SendAll(int fd, const char* data, std::size_t size);
    bool Trickle(int fd, const std::string& answer);
    bool Flood(int fd);
    void NoteLeftMidAnswer();

    int listener_ = -1;
    int port_ = 0;
    std::thread acceptor_;
    std::vector<std::thread> served_;
    std::vector<int> clients_;
    mutable std::mutex lock_;
    std::condition_variable stopped_;
    bool stop_ = false;
    Manner manner_ = Manner::Honest;
    std::chrono::milliseconds trickleInterval_{100};
    std::size_t floodBytes_ = 100 * 1024 * 1024;
    std::map<std::string, std::string> values_;
    std::atomic<int> connections_{0};
    std::atomic<std::size_t> bytesSent_{0};
    std::atomic<bool> leftMidAnswer_{false};
};

}  // namespace testing_support
