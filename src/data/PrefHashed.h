#pragma once

#include <functional>
#include <string>
#include <utility>

// What PrefHashedInt and PrefHashedString share: a hashed value (`Hashed`, a HashedInt or a
// HashedString) that lives in the preference store under PrefName, and tells the registry of
// every write and of a failed check. `Self` is the class made of it.
template <class Hashed, class Self>
class PrefHashed : public Hashed {
public:
    using ValueType = typename Hashed::ValueType;
    // Called with the object after every write of its value; an empty handler is skipped.
    using ValueChangedHandler = std::function<void(Self& prefHashed)>;
    // Called when a read finds the pair failing, before it is reset (the registry logs where
    // the value came from); an empty handler is skipped.
    using CheckFailedHandler = std::function<void(const Self& prefHashed)>;

    PrefHashed(ValueType value, std::string hash, std::string defVal, std::string prefName,
               ValueChangedHandler valueChangedDelegate,
               CheckFailedHandler checkFailedDelegate = {})
        : Hashed(std::move(value), std::move(hash), std::move(defVal)),
          _prefName(std::move(prefName)),
          _valueChangedDelegate(std::move(valueChangedDelegate)),
          _checkFailedDelegate(std::move(checkFailedDelegate)) {}

    void SetValue(ValueType value) override {
        Hashed::SetValue(std::move(value));
        if (_valueChangedDelegate) {
            _valueChangedDelegate(static_cast<Self&>(*this));
        }
    }
    const std::string& PrefName() const { return _prefName; }
    // Takes a pair as it was stored, unchecked and without calling the change handler: a
    // snapshot import that has already written the pair updates every holder of this object.
    void TakeStoredPair(ValueType value, std::string hash) {
        this->TakePair(std::move(value), std::move(hash));
    }

protected:
    void OnCheckFailed() override {
        if (_checkFailedDelegate) {
            _checkFailedDelegate(static_cast<const Self&>(*this));
        }
    }

private:
    std::string _prefName;
    ValueChangedHandler _valueChangedDelegate;
    CheckFailedHandler _checkFailedDelegate;
};
