#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// An integer kept with a salted hash, so that a value edited outside the game is noticed on
// its next read. Construction and writes check nothing; every read does.
class HashedInt {
public:
    HashedInt(std::int32_t value, std::string hash, std::string defVal);
    virtual ~HashedInt() = default;

    // Checks first: a value that fails is reset to the default, its hash emptied, and the read
    // throws std::runtime_error("Hash value corrupted."). Later reads return the default.
    virtual std::int32_t Value();
    // Stores the value with its fresh hash, whatever the pair was before.
    virtual void SetValue(std::int32_t value);

    const std::string& Hash() const { return _hash; }
    // The value as held, unchecked: for putting a pair back as it was (see PrefsTransaction).
    std::int32_t HeldValue() const { return _value; }
    // The default text as a decimal integer; std::invalid_argument when it is not one.
    std::int32_t GetDefaultVal() const;
    bool IsDefault() const;
    // True when the next read accepts the pair: the value is the default or its hash matches.
    bool IsValid() const;
    // Fails the pair whatever it holds, for a stored value that was not even an integer: the
    // next read resets and throws as for a bad hash.
    void Reject() { _rejected = true; }

protected:
    virtual std::string CalcHash(std::int32_t value) const;
    static std::string CalcHash(std::string_view stringForHash);
    void Check();
    // Called when a check fails, before the value is reset.
    virtual void OnCheckFailed() {}

    std::int32_t _value;
    std::string _hash;
    std::string _defVal;
    bool _rejected = false;  // see Reject(); a write or a stored pair taken clears it
};
