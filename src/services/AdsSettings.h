#pragma once

#include <array>
#include <string>

// The ads account of this build, from the build's settings (see the PICQUIZ_ADS_* cache
// variables): the app id, the two ad units, and the two devices that are always served test ads.
struct AdsSettings {
    std::string appId;
    std::string bannerUnitId;
    std::string rewardedVideoUnitId;
    std::array<std::string, 2> testDevices;

    static const AdsSettings& OfBuild();
};
