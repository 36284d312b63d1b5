#include "services/redis/RedisUrl.h"

#include <charconv>

namespace {
constexpr std::string_view Scheme = "redis://";

// Whole decimal number within [low, high].
bool ParseNumber(std::string_view text, int low, int high, int& out) {
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || value < low ||
        value > high) {
        return false;
    }
    out = value;
    return true;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// %XX escapes, so that a password may hold '@', ':' or '/'.
bool Unescape(std::string_view text, std::string& out) {
    out.clear();
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        if (i + 2 >= text.size()) {
            return false;
        }
        const int high = HexDigit(text[i + 1]);
        const int low = HexDigit(text[i + 2]);
        if (high < 0 || low < 0) {
            return false;
        }
        out += static_cast<char>(high * 16 + low);
        i += 2;
    }
    return true;
}
}  // namespace

std::string RedisUrl::Redacted() const {
    std::string text(Scheme);
    if (!user.empty() || !password.empty()) {
        text += user + (password.empty() ? "" : ":***") + "@";
    }
    const bool ipv6 = host.find(':') != std::string::npos;
    text +=
        (ipv6 ? "[" + host + "]" : host) + ":" + std::to_string(port) + "/" + std::to_string(db);
    return text;
}

std::optional<RedisUrl> RedisUrl::Parse(std::string_view text, std::string& error) {
    error.clear();
    if (text.substr(0, Scheme.size()) != Scheme) {
        error = "the address must start with redis://";
        return std::nullopt;
    }
    std::string_view rest = text.substr(Scheme.size());
    RedisUrl url;

    // The user part ends at the last '@', so that an unescaped '@' in a password still works.
    if (const auto at = rest.rfind('@'); at != std::string_view::npos) {
        const std::string_view userInfo = rest.substr(0, at);
        rest = rest.substr(at + 1);
        const auto colon = userInfo.find(':');
        if (colon == std::string_view::npos) {
            error = "a user needs a password: redis://user:password@host:port/db";
            return std::nullopt;
        }
        if (!Unescape(userInfo.substr(0, colon), url.user)) {
            error = "the user name has a broken %-escape";
            return std::nullopt;
        }
        if (!Unescape(userInfo.substr(colon + 1), url.password) || url.password.empty()) {
            error = url.password.empty() && userInfo.size() == colon + 1
                        ? "the password is empty"
                        : "the password has a broken %-escape";
            return std::nullopt;
        }
    }

    std::string_view hostPort = rest;
    if (const auto slash = rest.find('/'); slash != std::string_view::npos) {
        hostPort = rest.substr(0, slash);
        const std::string_view db = rest.substr(slash + 1);
        if (!db.empty() && !ParseNumber(db, 0, 1'000'000, url.db)) {
            error = "the database is not a number from 0";
            return std::nullopt;
        }
    }

    std::string_view port;
    if (!hostPort.empty() && hostPort.front() == '[') {
        const auto close = hostPort.find(']');
        if (close == std::string_view::npos) {
            error = "the host has '[' without ']'";
            return std::nullopt;
        }
        url.host = std::string(hostPort.substr(1, close - 1));
        const std::string_view after = hostPort.substr(close + 1);
        if (!after.empty()) {
            if (after.front() != ':') {
                error = "unexpected text after the host";
                return std::nullopt;
            }
            port = after.substr(1);
            if (port.empty()) {
                error = "the port is empty";
                return std::nullopt;
            }
        }
    } else if (const auto colon = hostPort.rfind(':'); colon != std::string_view::npos) {
        url.host = std::string(hostPort.substr(0, colon));
        port = hostPort.substr(colon + 1);
        if (port.empty()) {
            error = "the port is empty";
            return std::nullopt;
        }
    } else {
        url.host = std::string(hostPort);
    }
    if (url.host.empty()) {
        error = "the address has no host";
        return std::nullopt;
    }
    // No part of the text is echoed: a password typed in the wrong place must not be shown.
    const bool bracketed = !hostPort.empty() && hostPort.front() == '[';
    for (const char c : url.host) {
        if (c <= ' ' || c == '/' || c == '@' || c == '%' || c == '?' || c == '#' || c == '[' ||
            c == ']' || (c == ':' && !bracketed)) {
            error = c == ':' ? "the host holds ':' (an IPv6 address goes in [ ])"
                             : "the host is not a host name";
            return std::nullopt;
        }
    }
    if (!port.empty() && !ParseNumber(port, 1, 65535, url.port)) {
        error = "the port is not a number from 1 to 65535";
        return std::nullopt;
    }
    return url;
}
