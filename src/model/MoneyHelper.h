#pragma once

#include <cstdint>

#include "data/ProtectedNames.h"

// The coin balance: the protected integer "money".
class MoneyHelper {
public:
    static constexpr const char* PrefMoney = ProtectedNames::Money;

    // Reads through the hash check ("Hash value corrupted." for a tampered balance).
    static std::int32_t GetMoney();
    // Adds a signed amount and stores the result, kept within 0 and the largest 32-bit value;
    // returns the new balance. A charge above the balance empties it.
    static std::int32_t AddMoney(std::int32_t moneyCount);
};
