/*
 * Reads and changes the coin balance through the registry's object that Progress::Money hands out.
 */
#include "model/MoneyHelper.h"

#include <algorithm>
#include <limits>

#include "data/PrefHashedInt.h"
#include "model/Progress.h"

std::int32_t MoneyHelper::GetMoney() {
    return Progress::Money()->Value();
}

std::int32_t MoneyHelper::AddMoney(std::int32_t moneyCount) {
    const auto money = Progress::Money();
    // Summed in 64 bits: 2147483647 + 1 clamps to 2147483647 instead of overflowing, and 30 - 50
    // clamps to 0.
    const std::int64_t sum = static_cast<std::int64_t>(money->Value()) + moneyCount;
    const auto balance = static_cast<std::int32_t>(
        std::clamp<std::int64_t>(sum, 0, std::numeric_limits<std::int32_t>::max()));
    money->SetValue(balance);
    return balance;
}
