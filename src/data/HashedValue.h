#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "data/Md5Hex.h"

// What HashedInt and HashedString share: a value kept with a hash of it, so that a value edited
// outside the game is noticed on its next read. Construction and writes check nothing; every
// read does. A kind says how it hashes a value, what its default is and what a failed check
// says.
template <class T>
class HashedValue {
public:
    using ValueType = T;

    virtual ~HashedValue() = default;

    // Checks first: a value that fails is reset to its default with an empty hash, and the read
    // throws std::runtime_error with the kind's message. Later reads return the default.
    virtual T Value() {
        Check();
        return _value;
    }
    // Stores the value with its fresh hash, whatever the pair was before.
    virtual void SetValue(T value) {
        _hash = HashOf(value);
        _value = std::move(value);
        _rejected = false;
    }

    const std::string& Hash() const { return _hash; }
    // The value as held, unchecked: for putting a pair back as it was (see PrefsTransaction).
    const T& HeldValue() const { return _value; }
    virtual bool IsDefault() const = 0;
    // True when the next read accepts the pair: the value is the default or its hash matches.
    bool IsValid() const { return !_rejected && (IsDefault() || HashOf(_value) == _hash); }
    // Fails the pair whatever it holds, for a stored value that was not even of its kind: the
    // next read resets and throws as for a bad hash.
    void Reject() { _rejected = true; }

protected:
    HashedValue(T value, std::string hash, std::string defVal)
        : _value(std::move(value)), _hash(std::move(hash)), _defVal(std::move(defVal)) {}

    // The lower-case hexadecimal MD5 of a text.
    static std::string CalcHash(std::string_view stringForHash) { return Md5Hex(stringForHash); }
    // The hash stored with `value`.
    virtual std::string HashOf(const T& value) const = 0;
    // What a failed check resets the value to.
    virtual T DefaultValue() const = 0;
    // What a failed check throws, made while the failing pair is still held.
    virtual std::string CheckFailedMessage() const = 0;
    // Called when a check fails, before the value is reset.
    virtual void OnCheckFailed() {}

    void Check() {
        if (IsValid()) {
            return;
        }
        const std::string message = CheckFailedMessage();
        OnCheckFailed();
        _value = DefaultValue();
        _hash.clear();
        _rejected = false;
        throw std::runtime_error(message);
    }
    // Takes a pair as it was stored, unchecked.
    void TakePair(T value, std::string hash) {
        _value = std::move(value);
        _hash = std::move(hash);
        _rejected = false;
    }

    T _value;
    std::string _hash;
    std::string _defVal;
    bool _rejected = false;  // see Reject(); a write or a stored pair taken clears it
};
