#pragma once

#include <functional>
#include <string>

#include "data/HashedString.h"

// A hashed text that lives in the preference store under PrefName. Its hash is the text's own.
class PrefHashedString : public HashedString {
public:
    // Called with the object after every write of its value; an empty handler is skipped.
    using ValueChangedHandler = std::function<void(PrefHashedString& prefHashedString)>;
    // Called when a read finds the pair failing, before it is reset; an empty handler is
    // skipped.
    using CheckFailedHandler = std::function<void(const PrefHashedString& prefHashedString)>;

    PrefHashedString(std::string value, std::string hash, std::string defVal, std::string prefName,
                     ValueChangedHandler valueChangedDelegate,
                     CheckFailedHandler checkFailedDelegate = {});

    void SetValue(std::string value) override;
    const std::string& PrefName() const { return _prefName; }
    // Takes a pair as it was stored, unchecked and without calling the change handler (see
    // PrefHashedInt::TakeStoredPair).
    void TakeStoredPair(std::string value, std::string hash);

protected:
    void OnCheckFailed() override;

private:
    std::string _prefName;
    ValueChangedHandler _valueChangedDelegate;
    CheckFailedHandler _checkFailedDelegate;
};
