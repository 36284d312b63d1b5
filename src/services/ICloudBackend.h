#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <map>
#include <set>
#include <string>

// Where the cloud key-value store keeps its values: a folder, a server. The store calls its
// backend on a worker thread, one call at a time. A call may block, but not past the exchange's
// deadline: the store answers the game by then whatever the backend does, and a backend still
// busy would hold up every exchange behind it.
class ICloudBackend {
public:
    using Clock = std::chrono::steady_clock;

    // The largest value the game keeps (its snapshot, at most 64 KiB): a backend reads no more
    // of a value than this, and a larger one fails the exchange (Failure::TooLarge).
    static constexpr std::size_t MaxValueBytes = 64 * 1024;

    struct Exchange {
        std::string playerId;                       // whose values these are
        std::map<std::string, std::string> writes;  // values set since the last exchange
        std::set<std::string> keys;                 // every key to read back, the written ones too
        // The whole exchange (connecting, sending, every read) ends by then.
        Clock::time_point deadline = Clock::time_point::max();
    };

    // What kind of failure, so that the player can be told what happened.
    enum class Failure {
        None,
        Unreachable,   // no connection could be made
        Timeout,       // no whole answer by the deadline
        LoginRefused,  // the server refused the password
        TooLarge,      // a value is larger than MaxValueBytes; it was not read
        Other,         // anything else: a file error, an answer that makes no sense
    };

    struct Result {
        bool ok = false;
        // What failed and where (a file, a server address), for the log. Never a password.
        std::string error;
        // The values read back; a key that holds nothing is absent.
        std::map<std::string, std::string> values;
        // When not ok: the kind (None counts as Other).
        Failure failure = Failure::None;
        // Not ok, and a write was sent without its answer: it may have been applied all the same.
        bool maybeWritten = false;
    };

    virtual ~ICloudBackend() = default;

    // Writes `writes`, then reads back every key of `keys`.
    virtual Result Synchronize(const Exchange& exchange) = 0;
    // The same for a backend that cannot block (the browser's fetch, in a build without
    // threads): it starts the exchange and returns true, then calls `done` once, on the main
    // thread, with the result. The default starts nothing and returns false: the store calls
    // Synchronize.
    using Done = std::function<void(Result)>;
    virtual bool StartExchange(const Exchange& /*exchange*/, Done /*done*/) { return false; }
    // Where the values go, for the log: a folder, or a server address without its password.
    virtual std::string Describe() const = 0;
};
