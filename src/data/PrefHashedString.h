#pragma once

#include "data/HashedString.h"
#include "data/PrefHashed.h"

// A hashed text that lives in the preference store under PrefName. Its hash is the text's own.
class PrefHashedString : public PrefHashed<HashedString, PrefHashedString> {
public:
    using PrefHashed::PrefHashed;
};
