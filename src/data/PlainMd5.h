#pragma once

#include <string>
#include <string_view>

// The MD5 digest of RFC 1321 in plain C++, as lower-case hexadecimal (32 characters): what
// Md5Hex uses where OpenSSL is not (the web build). Both answer the RFC's test vectors alike.
std::string PlainMd5Hex(std::string_view bytes);
