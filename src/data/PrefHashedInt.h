#pragma once

#include <functional>
#include <string>

#include "data/HashedInt.h"

// A hashed integer that lives in the preference store under PrefName. The preference name is
// part of the hash, so a pair copied from one name to another fails its check.
class PrefHashedInt : public HashedInt {
public:
    // Called with the object after every write of its value; an empty handler is skipped.
    using ValueChangedHandler = std::function<void(PrefHashedInt& prefHashedInt)>;
    // Called when a read finds the pair failing, before it is reset (the registry logs where
    // the value came from); an empty handler is skipped.
    using CheckFailedHandler = std::function<void(const PrefHashedInt& prefHashedInt)>;

    PrefHashedInt(std::int32_t value, std::string hash, std::string defVal, std::string prefName,
                  ValueChangedHandler valueChangedDelegate,
                  CheckFailedHandler checkFailedDelegate = {});

    void SetValue(std::int32_t value) override;
    const std::string& PrefName() const { return _prefName; }
    // Takes a pair as it was stored, unchecked and without calling the change handler: a
    // snapshot import that has already written the pair updates every holder of this object.
    void TakeStoredPair(std::int32_t value, std::string hash);

protected:
    using HashedInt::CalcHash;
    std::string CalcHash(std::int32_t value) const override;
    void OnCheckFailed() override;

private:
    std::string _prefName;
    ValueChangedHandler _valueChangedDelegate;
    CheckFailedHandler _checkFailedDelegate;
};
