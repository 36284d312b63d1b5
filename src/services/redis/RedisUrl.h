#pragma once

#include <optional>
#include <string>
#include <string_view>

// The address of a Redis server: redis://[user:password@]host[:port][/db]. The password is
// kept only to log in: Redacted() is what logs and messages show.
struct RedisUrl {
    std::string user;  // empty: the server's default user
    std::string password;
    std::string host;
    int port = 6379;
    int db = 0;

    // The address with "***" in place of a password.
    std::string Redacted() const;

    // None when the text is not such an address; `error` then says what is wrong in one line
    // and repeats no part of the text (a password may stand where a port should).
    static std::optional<RedisUrl> Parse(std::string_view text, std::string& error);
};
