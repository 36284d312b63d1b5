#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "data/HashedValue.h"

// An integer kept with a salted hash. A read that fails its check throws
// std::runtime_error("Hash value corrupted.") and resets the value to the default.
class HashedInt : public HashedValue<std::int32_t> {
public:
    HashedInt(std::int32_t value, std::string hash, std::string defVal);

    // The default text as a decimal integer; std::invalid_argument when it is not one.
    std::int32_t GetDefaultVal() const;
    bool IsDefault() const override;

protected:
    using HashedValue::CalcHash;
    virtual std::string CalcHash(std::int32_t value) const;
    std::string HashOf(const std::int32_t& value) const final { return CalcHash(value); }
    std::int32_t DefaultValue() const final { return GetDefaultVal(); }
    std::string CheckFailedMessage() const final { return "Hash value corrupted."; }
};
