#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "services/AdsPackage.h"
#include "services/HouseAdsViews.h"

// The ads package of the desktop build: house ads that behave like a network's. A load answers
// half a second of game time after the request (and fails in a run that asks for it); a shown
// video is a full-screen overlay above everything, with a countdown and a close button; the
// reward comes only once the countdown has run out, and Closed when the player closes it. The
// banner is a strip at the bottom of the screen. Everything happens in this component's frame
// step and in its close button's click, so every notification is raised on the main thread.
class HouseAds final : public ads::AdsPackage {
public:
    struct Settings {
        bool failLoads = false;         // every load of this run fails
        float loadSeconds = 0.5f;       // game time from a request to its answer
        float countdownSeconds = 5.0f;  // how long a video plays before it rewards
    };
    // Headless runs are scripts and tests: their videos are short.
    static constexpr float HeadlessCountdownSeconds = 0.5f;
    static constexpr double RewardAmount = 1.0;
    static constexpr const char* RewardType = "reward";
    static constexpr const char* FailureMessage = "No fill: every load fails in this run";

    // What new providers of this run (engine context) start from; the game binary sets it from
    // its options.
    static void SetRunSettings(const Settings& settings) { RunSettingsRef() = settings; }
    static const Settings& RunSettings() { return RunSettingsRef(); }

    HouseAds() : HouseAds(RunSettings()) {}
    explicit HouseAds(Settings settings);
    ~HouseAds() override;

    void Initialize(const std::string& appId) override;
    std::shared_ptr<ads::RewardedVideo> GetRewardedVideo() override;
    std::unique_ptr<ads::Banner> CreateBanner(const std::string& adUnitId, ads::AdSize size,
                                              ads::AdPosition position) override;

    // What the player sees, for tests and the script runner's dump.
    bool VideoShowing() const { return _showing; }
    // Of the countdown of the video shown; 0 once it has run out or when none shows.
    double CountdownSecondsLeft() const;
    bool VideoLoaded() const { return _videoLoaded; }
    bool BannerShown() const;
    const Settings& GetSettings() const { return _settings; }
    // From the next request on (a network that comes back, or goes away).
    void SetFailLoads(bool fail) { _settings.failLoads = fail; }

protected:
    void Update(float deltaSeconds) override;
    // Every frame while a video counts down (its bar fills), else until the next load answers.
    double SecondsUntilWork() const override;
    // Takes the overlay and the strip off the screen: nobody is left to answer them.
    void OnDestroy() override;

private:
    class Video;
    class Strip;
    // A load under way: when it answers and, for a failure, why.
    struct PendingLoad {
        double dueTime = 0.0;
        std::optional<std::string> failure;
    };

    static Settings& RunSettingsRef();

    PendingLoad StartLoad(const std::string& adUnitId) const;
    void LoadVideo(const std::string& adUnitId);
    void ShowVideo();
    void CloseVideo();
    void LoadBanner();
    void SetBannerVisible(bool visible);
    void ForgetBanner(const Strip* banner);
    // Notifications raised at the next frame step; each in its own guard.
    void Post(std::function<void()> notification);
    void RaisePosted();
    void AnswerLoads();
    void RunCountdown();
    void RefreshViews();

    Settings _settings;
    bool _initialized = false;
    std::string _appId;
    std::vector<std::function<void()>> _posted;

    std::shared_ptr<Video> _video;
    std::optional<PendingLoad> _videoLoad;
    bool _videoLoaded = false;
    bool _showing = false;
    bool _rewarded = false;
    double _rewardTime = 0.0;
    VideoOverlayViews _overlay;

    Strip* _banner = nullptr;  // owned by whoever created it; it tells us when it goes
    std::optional<PendingLoad> _bannerLoad;
    bool _bannerHasAd = false;
    bool _bannerVisible = false;
    BannerViews _strip;
};
