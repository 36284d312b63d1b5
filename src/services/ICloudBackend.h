#pragma once

#include <map>
#include <set>
#include <string>

// Where the cloud key-value store keeps its values: a folder, a server. The store calls its
// backend on a worker thread, one call at a time; a call may block, within the backend's own
// time limits (the store answers the game after 10 s whatever the backend does).
class ICloudBackend {
public:
    struct Exchange {
        std::string playerId;                       // whose values these are
        std::map<std::string, std::string> writes;  // values set since the last exchange
        std::set<std::string> keys;                 // every key to read back, the written ones too
    };
    struct Result {
        bool ok = false;
        // What failed and where (a file, a server address), for the log. Never a password.
        std::string error;
        // The values read back; a key that holds nothing is absent.
        std::map<std::string, std::string> values;
    };

    virtual ~ICloudBackend() = default;

    // Writes `writes`, then reads back every key of `keys`.
    virtual Result Synchronize(const Exchange& exchange) = 0;
    // Where the values go, for the log: a folder, or a server address without its password.
    virtual std::string Describe() const = 0;
};
