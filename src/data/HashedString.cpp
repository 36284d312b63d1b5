/*
 * Keeps a text beside its own hash: a write renews both, and a read goes through Check, which
 * accepts the default whatever its hash is.
 */
#include "data/HashedString.h"

#include <stdexcept>
#include <utility>

#include "data/Md5Hex.h"

HashedString::HashedString(std::string value, std::string hash, std::string defVal)
    : _value(std::move(value)), _hash(std::move(hash)), _defVal(std::move(defVal)) {}

std::string HashedString::Value() {
    Check();
    return _value;
}

void HashedString::SetValue(std::string value) {
    // Hashed before the move below, which leaves the parameter's content unspecified.
    _hash = CalcHash(value);
    _value = std::move(value);
    _rejected = false;
}

bool HashedString::IsDefault() const {
    return _value == _defVal;
}

bool HashedString::IsValid() const {
    // The flag comes first, so a rejected pair fails even when it holds the default.
    return !_rejected && (IsDefault() || CalcHash(_value) == _hash);
}

std::string HashedString::CalcHash(std::string_view stringForHash) {
    return Md5Hex(stringForHash);
}

void HashedString::Check() {
    if (IsValid()) {
        return;
    }
    // Built now because the reset below overwrites both parts.
    const std::string message = "Hash value corrupted : '" + _value + " - " + _hash + "'.";
    OnCheckFailed();
    // Back to the default (empty for every text the registry makes), so later reads pass.
    _value = _defVal;
    _hash.clear();
    _rejected = false;
    throw std::runtime_error(message);
}
