#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/Component.h"
#include "services/AdsPackage.h"

// The game's banner and rewarded videos, over the ads package found on the same object. It keeps
// a video loaded: it asks for a new one after every showing and retries failed loads (of the
// video and of the banner) every 5 seconds. The package calls it on the main thread only.
class AdsHelper : public engine::Component {
public:
    // Runs once, when the player has earned the reward of the video shown for it.
    using VideoShownHandler = std::function<void()>;

    static constexpr float RetrySeconds = 5.0f;

    // The ads account; the scene sets these from the build's settings.
    void SetAppId(std::string appId) { _appId = std::move(appId); }
    void SetBannerUnitId(std::string unitId) { _bannerUnitId = std::move(unitId); }
    void SetRewardBasedVideoUnitId(std::string unitId) {
        _rewardBasedVideoUnitId = std::move(unitId);
    }

    // Shows a rewarded video if one is loaded, with `callback` as its reward; otherwise nothing
    // happens and the callback is dropped.
    void PlayVideo(VideoShownHandler callback);
    // Before the banner exists these only remember the wish, which every banner request applies.
    void ShowBanner();
    void HideBanner();
    bool BannerEnabled() const { return _bannerEnabled; }
    // From a video's show until it is closed: it covers the screen and takes the back key.
    bool VideoShowing() const { return _videoShowing; }

protected:
    // Initialises the package, creates the banner and asks for a banner and a video.
    void Start() override;

private:
    ads::AdRequest MakeRequest() const;
    void RequestBanner();
    void RequestRewardBasedVideo();

    void HandleRewardBasedVideoLoaded(ads::RewardedVideo& sender, const ads::EventArgs& args);
    void HandleRewardBasedVideoFailedToLoad(ads::RewardedVideo& sender,
                                            const ads::AdFailedToLoadEventArgs& args);
    void HandleRewardBasedVideoOpened(ads::RewardedVideo& sender, const ads::EventArgs& args);
    void HandleRewardBasedVideoStarted(ads::RewardedVideo& sender, const ads::EventArgs& args);
    void HandleRewardBasedVideoRewarded(ads::RewardedVideo& sender, const ads::Reward& args);
    void HandleRewardBasedVideoClosed(ads::RewardedVideo& sender, const ads::EventArgs& args);
    void HandleRewardBasedVideoLeftApplication(ads::RewardedVideo& sender,
                                               const ads::EventArgs& args);

    void HandleOnAdLoaded(ads::Banner& sender, const ads::EventArgs& args);
    void HandleOnAdFailedToLoad(ads::Banner& sender, const ads::AdFailedToLoadEventArgs& args);
    void HandleOnAdOpened(ads::Banner& sender, const ads::EventArgs& args);
    void HandleOnAdClosed(ads::Banner& sender, const ads::EventArgs& args);
    void HandleOnAdLeavingApplication(ads::Banner& sender, const ads::EventArgs& args);

    // Subscribes a handler that is skipped once this component is gone.
    template <class Sender, class Args>
    void Subscribe(ads::AdEvent<Sender, Args>& event,
                   void (AdsHelper::*handler)(Sender&, const Args&));

    std::string _appId;
    std::string _bannerUnitId;
    std::string _rewardBasedVideoUnitId;
    std::unique_ptr<ads::Banner> _bannerView;
    std::shared_ptr<ads::RewardedVideo> _rewardBasedVideo;
    VideoShownHandler _onVideoShown;
    bool _bannerEnabled = false;
    bool _videoShowing = false;
};
