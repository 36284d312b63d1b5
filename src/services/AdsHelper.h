#pragma once

#include "engine/Component.h"

// The banner and rewarded videos. For now only what the service holder needs: the banner
// request, which logs and remembers the wish. The ads provider comes with its own change.
class AdsHelper : public engine::Component {
public:
    void ShowBanner();
    void HideBanner();
    bool BannerEnabled() const { return _bannerEnabled; }

private:
    bool _bannerEnabled = false;
};
