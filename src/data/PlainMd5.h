#pragma once

#include <string>
#include <string_view>

// The MD5 digest of RFC 1321 in plain C++, as lower-case hexadecimal (32 characters): what
// Md5Hex uses. The tests hold it against the RFC's vectors and OpenSSL's digest.
std::string PlainMd5Hex(std::string_view bytes);
