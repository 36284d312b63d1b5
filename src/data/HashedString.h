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

protected:
    static std::string CalcHash(std::string_view stringForHash);
    void Check();

    std::string _value;
    std::string _hash;
    std::string _defVal;
};
