/*
 * Builds a hint by moving its by-value strings into the members; neither the texts nor the two
 * price parts are checked.
 */
#include "model/Hint.h"

#include <utility>

Hint::Hint(HintType type, std::string spriteName, std::string titleKey, std::string descriptionKey,
           std::string watchDescriptionKey, std::int32_t price1, std::int32_t price2)
    : _type(type),
      _spriteName(std::move(spriteName)),
      _titleKey(std::move(titleKey)),
      _descriptionKey(std::move(descriptionKey)),
      _watchDescriptionKey(std::move(watchDescriptionKey)),
      _price1(price1),
      _price2(price2) {}
