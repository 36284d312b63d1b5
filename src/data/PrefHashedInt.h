#pragma once

#include <cstdint>
#include <string>

#include "data/HashedInt.h"
#include "data/PrefHashed.h"

// A hashed integer that lives in the preference store under PrefName. The preference name is
// part of the hash, so a pair copied from one name to another fails its check.
class PrefHashedInt : public PrefHashed<HashedInt, PrefHashedInt> {
public:
    using PrefHashed::PrefHashed;

protected:
    using HashedInt::CalcHash;
    std::string CalcHash(std::int32_t value) const override;
};
