#pragma once

#include <string>
#include <string_view>

// A text kept with the plain MD5 of itself (no salt), checked on every read.
class HashedString {
public:
    HashedString(std::string value, std::string hash, std::string defVal);
    virtual ~HashedString() = default;

    // Checks first: a text that fails is reset to the default with an empty hash, and the read
    // throws std::runtime_error("Hash value corrupted : '<old value> - <old hash>'.").
    virtual std::string Value();
    // Stores the text with its fresh hash, whatever the pair was before.
    virtual void SetValue(std::string value);

    const std::string& Hash() const { return _hash; }
    bool IsDefault() const;
    // True when the next read accepts the pair: the text is the default or its hash matches.
    bool IsValid() const;
    // Fails the pair whatever it holds, for a stored value that was not even a text: the next
    // read resets and throws as for a bad hash.
    void Reject() { _rejected = true; }

protected:
    static std::string CalcHash(std::string_view stringForHash);
    void Check();
    // Called when a check fails, before the text is reset.
    virtual void OnCheckFailed() {}

    std::string _value;
    std::string _hash;
    std::string _defVal;
    bool _rejected = false;  // see Reject(); a write or a stored pair taken clears it
};
