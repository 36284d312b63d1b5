/*
 * Adds a preference name and two optional handlers to a hashed text: one runs after a write, the
 * other when a check fails, while the failing pair is still held.
 */
#include "data/PrefHashedString.h"

#include <utility>

PrefHashedString::PrefHashedString(std::string value, std::string hash, std::string defVal,
                                   std::string prefName, ValueChangedHandler valueChangedDelegate,
                                   CheckFailedHandler checkFailedDelegate)
    : HashedString(std::move(value), std::move(hash), std::move(defVal)),
      _prefName(std::move(prefName)),
      _valueChangedDelegate(std::move(valueChangedDelegate)),
      _checkFailedDelegate(std::move(checkFailedDelegate)) {}

void PrefHashedString::OnCheckFailed() {
    if (_checkFailedDelegate) {
        _checkFailedDelegate(*this);
    }
}

void PrefHashedString::SetValue(std::string value) {
    // The base call comes first so that the handler sees the new text with its matching hash.
    HashedString::SetValue(std::move(value));
    if (_valueChangedDelegate) {
        _valueChangedDelegate(*this);
    }
}

void PrefHashedString::TakeStoredPair(std::string value, std::string hash) {
    _value = std::move(value);
    _hash = std::move(hash);
    // A rejection belonged to the old pair; left set, it would fail the new one.
    _rejected = false;
}
