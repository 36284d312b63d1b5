#pragma once

#include <string>
#include <utility>

#include "data/HashedValue.h"

// A text kept with the plain MD5 of itself (no salt). A read that fails its check throws
// std::runtime_error("Hash value corrupted : '<old value> - <old hash>'.") and resets the text
// to the default.
class HashedString : public HashedValue<std::string> {
public:
    HashedString(std::string value, std::string hash, std::string defVal)
        : HashedValue(std::move(value), std::move(hash), std::move(defVal)) {}

    bool IsDefault() const override { return _value == _defVal; }

protected:
    std::string HashOf(const std::string& value) const final { return CalcHash(value); }
    // The default: empty for every text the registry makes, so later reads pass.
    std::string DefaultValue() const final { return _defVal; }
    std::string CheckFailedMessage() const final {
        return "Hash value corrupted : '" + _value + " - " + _hash + "'.";
    }
};
