/*
 * Checks and hashes an integer whose default is kept as text, so the default is parsed on demand
 * but compared by its spelling.
 */
#include "data/HashedInt.h"

#include <charconv>
#include <stdexcept>
#include <utility>

#include "data/HashSalt.h"

HashedInt::HashedInt(std::int32_t value, std::string hash, std::string defVal)
    : HashedValue(value, std::move(hash), std::move(defVal)) {}

std::int32_t HashedInt::GetDefaultVal() const {
    std::int32_t parsed = 0;
    const char* end = _defVal.data() + _defVal.size();
    const auto [ptr, ec] = std::from_chars(_defVal.data(), end, parsed);
    // The parse stops at the first unusable character, so "12x" gives 12 with ptr short of end and
    // is refused.
    if (_defVal.empty() || ec != std::errc() || ptr != end) {
        throw std::invalid_argument("'" + _defVal + "' is not a 32-bit decimal integer");
    }
    return parsed;
}

bool HashedInt::IsDefault() const {
    // A default of "00" parses to 0 yet does not match it here.
    return std::to_string(_value) == _defVal;
}

std::string HashedInt::CalcHash(std::int32_t value) const {
    std::string text(HashSalt);
    text += std::to_string(value);
    return CalcHash(std::string_view(text));
}
