/*
 * Matches the current locale code against the entries in order and puts the sprite found on the
 * object's image view.
 */
#include "localization/LocalizedImage.h"

#include <stdexcept>

#include "engine/GameObject.h"
#include "engine/Ui.h"
#include "localization/LocaleHelper.h"

void LocalizedImage::UpdateSprite() {
    auto* view = gameObject().GetComponent<engine::ImageView>();
    if (!view) {
        throw std::logic_error("[LocalizedImage] no image view on " + gameObject().Path());
    }
    const std::string locale = LocaleHelper::GetCurrentLocale();
    for (const auto& data : _imageDatas) {
        if (data.LocaleString() == locale) {
            view->SetSprite(data.Sprite());
            // Has to follow SetSprite, since the size is taken from the sprite now set.
            view->SetNativeSize();
            return;
        }
    }
    view->SetSprite(nullptr);
}
