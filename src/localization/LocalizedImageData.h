#pragma once

#include <string>
#include <utility>

#include "engine/Sprite.h"

// The picture of a localized image for one locale; set when the scene is authored.
class LocalizedImageData {
public:
    LocalizedImageData() = default;
    LocalizedImageData(std::string localeString, engine::SpritePtr sprite)
        : _localeString(std::move(localeString)), _sprite(std::move(sprite)) {}

    const std::string& LocaleString() const { return _localeString; }
    const engine::SpritePtr& Sprite() const { return _sprite; }

private:
    std::string _localeString;
    engine::SpritePtr _sprite;
};
