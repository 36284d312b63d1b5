#pragma once

#include <vector>

#include "engine/Component.h"
#include "localization/LocalizedImageData.h"

// Shows, on the image view of its object, the sprite set for the current locale.
class LocalizedImage : public engine::Component {
public:
    void SetImageDatas(std::vector<LocalizedImageData> imageDatas) {
        _imageDatas = std::move(imageDatas);
    }
    const std::vector<LocalizedImageData>& ImageDatas() const { return _imageDatas; }

    // The first entry for the current locale gives the sprite and the view's size; with none
    // the view shows no sprite and keeps its size.
    void UpdateSprite();

protected:
    void Start() override { UpdateSprite(); }

private:
    std::vector<LocalizedImageData> _imageDatas;
};
