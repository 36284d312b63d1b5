#include "services/AdsHelper.h"

#include "engine/Log.h"

void AdsHelper::ShowBanner() {
    _bannerEnabled = true;
    engine::Debug::Log("[AdsHelper] ShowBanner");
}

void AdsHelper::HideBanner() {
    _bannerEnabled = false;
    engine::Debug::Log("[AdsHelper] HideBanner");
}
