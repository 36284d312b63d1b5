#pragma once

// The salt of the protected integers' hashes. It comes from the build (PICQUIZ_HASH_SALT, set
// for pq_data only) and must never be stored or logged. Include from .cpp files of data/ only.
#include <string_view>

#ifndef PICQUIZ_HASH_SALT
#error "PICQUIZ_HASH_SALT is defined by the build for the data library only"
#endif

namespace hash_salt_detail {
constexpr bool IsValidSalt(std::string_view salt) {
    if (salt.size() != 6) {
        return false;
    }
    for (const char c : salt) {
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) {
            return false;
        }
    }
    return true;
}
}  // namespace hash_salt_detail

inline constexpr std::string_view HashSalt = PICQUIZ_HASH_SALT;
static_assert(hash_salt_detail::IsValidSalt(HashSalt),
              "PICQUIZ_HASH_SALT must be six lower-case letters or digits");
