#include "model/MoneyHelper.h"

#include <algorithm>
#include <limits>

#include "data/PrefHashedValContainer.h"

std::int32_t MoneyHelper::GetMoney() {
    return PrefHashedValContainer::GetInt(PrefMoney)->Value();
}

std::int32_t MoneyHelper::AddMoney(std::int32_t moneyCount) {
    const auto money = PrefHashedValContainer::GetInt(PrefMoney);
    const std::int64_t sum = static_cast<std::int64_t>(money->Value()) + moneyCount;
    const auto balance = static_cast<std::int32_t>(
        std::clamp<std::int64_t>(sum, 0, std::numeric_limits<std::int32_t>::max()));
    money->SetValue(balance);
    return balance;
}
