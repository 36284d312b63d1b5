#pragma once

#include <cstdint>
#include <string>

#include "model/HintType.h"

// One kind of paid hint: its text keys, picture and price.
class Hint {
public:
    Hint(HintType type, std::string spriteName, std::string titleKey, std::string descriptionKey,
         std::string watchDescriptionKey, std::int32_t price1, std::int32_t price2);

    HintType Type() const { return _type; }
    const std::string& SpriteName() const { return _spriteName; }
    const std::string& TitleKey() const { return _titleKey; }
    // Formatted with the price as its one argument.
    const std::string& DescriptionKey() const { return _descriptionKey; }
    const std::string& WatchDescriptionKey() const { return _watchDescriptionKey; }
    // Every price shown or charged is the sum of the two parts.
    std::int32_t Price() const { return _price1 + _price2; }

private:
    HintType _type;
    std::string _spriteName;
    std::string _titleKey;
    std::string _descriptionKey;
    std::string _watchDescriptionKey;
    std::int32_t _price1;
    std::int32_t _price2;
};
