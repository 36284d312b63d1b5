/*
 * Hashes the name, salt and decimal value joined, in that order; reordering them invalidates
 * stored hashes.
 */
#include "data/PrefHashedInt.h"

#include <string_view>

#include "data/HashSalt.h"

std::string PrefHashedInt::CalcHash(std::int32_t value) const {
    std::string text = PrefName();
    text += HashSalt;
    text += std::to_string(value);
    return CalcHash(std::string_view(text));
}
