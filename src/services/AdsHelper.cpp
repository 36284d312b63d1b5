#include "services/AdsHelper.h"

#include "engine/Log.h"

// No banner object exists yet: the wish is remembered for when the banner is made.
void AdsHelper::ShowBanner() {
    _bannerEnabled = true;
    engine::Debug::Log("ShowBanner()");
}

void AdsHelper::HideBanner() {
    engine::Debug::Log("HideBanner()");
    _bannerEnabled = false;
}
