#include "data/PrefHashedInt.h"

#include <utility>

#include "data/HashSalt.h"

PrefHashedInt::PrefHashedInt(std::int32_t value, std::string hash, std::string defVal,
                             std::string prefName, ValueChangedHandler valueChangedDelegate,
                             CheckFailedHandler checkFailedDelegate)
    : HashedInt(value, std::move(hash), std::move(defVal)),
      _prefName(std::move(prefName)),
      _valueChangedDelegate(std::move(valueChangedDelegate)),
      _checkFailedDelegate(std::move(checkFailedDelegate)) {}

void PrefHashedInt::OnCheckFailed() {
    if (_checkFailedDelegate) {
        _checkFailedDelegate(*this);
    }
}

void PrefHashedInt::SetValue(std::int32_t value) {
    HashedInt::SetValue(value);
    if (_valueChangedDelegate) {
        _valueChangedDelegate(*this);
    }
}

void PrefHashedInt::TakeStoredPair(std::int32_t value, std::string hash) {
    _value = value;
    _hash = std::move(hash);
    _rejected = false;
}

std::string PrefHashedInt::CalcHash(std::int32_t value) const {
    std::string text = _prefName;
    text += HashSalt;
    text += std::to_string(value);
    return CalcHash(std::string_view(text));
}
