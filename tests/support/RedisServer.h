#pragma once

#include <sys/types.h>

#include <string>

#include "support/ScopedTempDir.h"

namespace testing_support {

// A real redis-server for one test, on 127.0.0.1 at a free port, with a password, keeping
// nothing on disk. Start() says why when it cannot start one: a test that needs the server
// fails then, it never skips.
class RedisServer {
public:
    static constexpr const char* Password = "s3cret-Pa55";

    RedisServer();
    ~RedisServer();
    RedisServer(const RedisServer&) = delete;
    RedisServer& operator=(const RedisServer&) = delete;

    // Empty when the server answers; else what went wrong.
    std::string Start();
    // Stops the server (it can be started again on the same port).
    void Stop();

    int Port() const { return port_; }
    // redis://default:<password>@127.0.0.1:<port>/<db>
    std::string Url(int db = 0) const;

private:
    std::string StartOn(int port);

    ScopedTempDir dir_{"pq-redis"};
    pid_t pid_ = -1;
    int port_ = 0;
};

}  // namespace testing_support
