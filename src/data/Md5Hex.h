#pragma once

#include <string>
#include <string_view>

// The lower-case hexadecimal MD5 digest (32 characters) of the bytes of a UTF-8 text.
std::string Md5Hex(std::string_view text);
