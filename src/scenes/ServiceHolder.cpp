/*
 * Assembles one object from service components, giving the players their loaded clips and the ads
 * helper the build's ids as each is added.
 */
#include "scenes/ServiceHolder.h"

#include <string>
#include <vector>

#include "app/MusicPlayer.h"
#include "app/SoundPlayer.h"
#include "app/StaticContainer.h"
#include "engine/Audio.h"
#include "engine/Log.h"
#include "model/AudioClipNames.h"
#include "services/AdsHelper.h"
#include "services/AdsSettings.h"
#include "services/HouseAds.h"
#include "services/NativeServicesDriver.h"
#include "services/SavingHelper.h"
#include "services/ServicesHelper.h"

namespace {
// A clip that fails to load is logged and left out, so the result keeps the order of the names but
// can be shorter: with three names and the second missing, the third clip lands at index 1.
std::vector<engine::AudioClipPtr> LoadClips(const std::vector<std::string>& names,
                                            engine::AudioLoad load) {
    std::vector<engine::AudioClipPtr> clips;
    for (const auto& name : names) {
        if (auto clip = engine::Audio::LoadClip(name, load)) {
            clips.push_back(std::move(clip));
        } else {
            engine::Debug::Log("[StaticContainer] audio clip missing: " + name);
        }
    }
    return clips;
}
}  // namespace

// Each call makes a new holder and requests the clips again, even when an earlier holder exists.
engine::GameObject& BuildServiceHolder() {
    engine::GameObject& holder = engine::CreateObject("StaticContainer");
    // The music streams as it plays; the sounds are decoded once, to start at once.
    holder.AddComponent<MusicPlayer>().SetAudioClips(
        LoadClips({AudioClipNames::Music}, engine::AudioLoad::Streamed));
    holder.AddComponent<SoundPlayer>().SetAudioClips(
        LoadClips({AudioClipNames::Sounds.begin(), AudioClipNames::Sounds.end()},
                  engine::AudioLoad::Decoded));
    holder.AddComponent<HouseAds>();
    auto& ads = holder.AddComponent<AdsHelper>();
    const AdsSettings& account = AdsSettings::OfBuild();
    // The ids are set after AddComponent returns, so the helper cannot count on them while it is
    // being added.
    ads.SetAppId(account.appId);
    ads.SetBannerUnitId(account.bannerUnitId);
    ads.SetRewardBasedVideoUnitId(account.rewardedVideoUnitId);
    holder.AddComponent<SavingHelper>();
    holder.AddComponent<ServicesHelper>();
    holder.AddComponent<NativeServicesDriver>();
    // Last, so that the services are on the object when the holder looks for them.
    holder.AddComponent<StaticContainer>();
    return holder;
}
