#include "data/Md5Hex.h"

#include "data/PlainMd5.h"

// One digest for every build. OpenSSL's would add its library (about 2.7 MiB resident and its
// start) to a game that hashes a few dozen short values; tests hold the two alike.
std::string Md5Hex(std::string_view text) {
    return PlainMd5Hex(text);
}
