/*
 * Acts as an ad provider whose loads are answered by a timer and whose rewarded video is a
 * countdown on an overlay. The game holds a Video and a Strip, which pass its calls on through
 * handles, while the state stays in HouseAds. Load, show and close calls raise no events
 * themselves: they record a pending load or post a notification. Update then delivers what was
 * posted, answers the loads that are due, runs the countdown and refreshes the banner, all
 * measured in game time.
 */
#include "services/HouseAds.h"

#include <algorithm>
#include <utility>

#include "engine/Context.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"

// The rewarded video handed to the game. The provider keeps its state; once the provider is
// gone the video stays safe to call and never loads again.
class HouseAds::Video final : public ads::RewardedVideo {
public:
    explicit Video(HouseAds& owner) : _owner(&owner) {}

    void LoadAd(const ads::AdRequest& /*request*/, const std::string& adUnitId) override {
        if (HouseAds* owner = _owner.Get()) {
            owner->LoadVideo(adUnitId);
        }
    }
    bool IsLoaded() const override {
        const HouseAds* owner = _owner.Get();
        return owner && owner->_videoLoaded;
    }
    void Show() override {
        if (HouseAds* owner = _owner.Get()) {
            owner->ShowVideo();
        }
    }

private:
    // A handle, because the game shares ownership of the video and may keep it longer than the
    // provider lives.
    engine::Handle<HouseAds> _owner;
};

// The banner handed to the game; destroying it takes the strip off the screen.
class HouseAds::Strip final : public ads::Banner {
public:
    Strip(HouseAds& owner, std::string adUnitId) : _owner(&owner), _unitId(std::move(adUnitId)) {}
    ~Strip() override {
        if (HouseAds* owner = _owner.Get()) {
            owner->ForgetBanner(this);
        }
    }
    Strip(const Strip&) = delete;
    Strip& operator=(const Strip&) = delete;

    void LoadAd(const ads::AdRequest& /*request*/) override {
        // Only the provider's current strip is served, so one that has been replaced cannot load,
        // show or hide its successor.
        if (HouseAds* owner = _owner.Get(); owner && owner->_banner == this) {
            owner->LoadBanner();
        }
    }
    void Show() override { SetVisible(true); }
    void Hide() override { SetVisible(false); }

    const std::string& UnitId() const { return _unitId; }
    // Afterwards the strip's calls and its destructor no longer reach the provider.
    void Detach() { _owner.Reset(); }

private:
    void SetVisible(bool visible) {
        if (HouseAds* owner = _owner.Get(); owner && owner->_banner == this) {
            owner->SetBannerVisible(visible);
        }
    }

    engine::Handle<HouseAds> _owner;
    std::string _unitId;
};

namespace {
struct RunState {
    HouseAds::Settings settings;
};
}  // namespace

// Returns a reference, so callers can change the settings in place. A HouseAds takes its own by
// value at construction and does not follow later changes.
HouseAds::Settings& HouseAds::RunSettingsRef() {
    return engine::ContextState<RunState>().settings;
}

HouseAds::HouseAds(Settings settings) : _settings(settings) {}

HouseAds::~HouseAds() {
    // The game owns the strip and may destroy it later, so its way back to this object is cut
    // here.
    if (_banner) {
        _banner->Detach();
    }
}

// Must come before the first load: StartLoad fixes the outcome when the load is requested, so an
// earlier request fails even if this runs before its answer is due.
void HouseAds::Initialize(const std::string& appId) {
    _initialized = true;
    _appId = appId;
    engine::Debug::Log("[HouseAds] Initialize : " + appId);
}

std::shared_ptr<ads::RewardedVideo> HouseAds::GetRewardedVideo() {
    // Created once and then shared, so all callers subscribe to the same events. The code that
    // raises them uses _video unchecked, relying on loads and shows coming in through this object.
    if (!_video) {
        _video = std::make_shared<Video>(*this);
    }
    return _video;
}

std::unique_ptr<ads::Banner> HouseAds::CreateBanner(const std::string& adUnitId,
                                                    ads::AdSize /*size*/,
                                                    ads::AdPosition /*position*/) {
    // One strip on the screen: a new banner takes the place of the old one.
    if (_banner) {
        _banner->Detach();
    }
    auto banner = std::make_unique<Strip>(*this, adUnitId);
    // A borrowed pointer: the caller owns the strip, whose destructor clears this through
    // ForgetBanner.
    _banner = banner.get();
    // Drops a load begun for the old strip, which would otherwise be answered to the new one. The
    // new strip stays hidden until it has both been shown and loaded an ad.
    _bannerLoad.reset();
    _bannerHasAd = false;
    _bannerVisible = false;
    // The view is built once and serves every later banner.
    if (!_strip.root) {
        _strip = BuildBanner(gameObject());
    }
    RefreshViews();
    return banner;
}

double HouseAds::CountdownSecondsLeft() const {
    if (!_showing || _rewarded) {
        return 0.0;
    }
    return std::max(0.0, _rewardTime - engine::Time::GameTime());
}

bool HouseAds::BannerShown() const {
    const engine::GameObject* strip = _strip.root.Get();
    return strip && strip->ActiveSelf();
}

// Decides success or failure now and only delays the answer. The first reason that applies is the
// one reported.
HouseAds::PendingLoad HouseAds::StartLoad(const std::string& adUnitId) const {
    PendingLoad load;
    load.dueTime = engine::Time::GameTime() + static_cast<double>(_settings.loadSeconds);
    if (!_initialized) {
        load.failure = "The ads package is not initialised";
    } else if (adUnitId.empty()) {
        load.failure = "No ad unit id";
    } else if (_settings.failLoads) {
        load.failure = FailureMessage;
    }
    return load;
}

// ---------------------------------------------------------------- rewarded video

void HouseAds::LoadVideo(const std::string& adUnitId) {
    // A load under way answers this request too.
    if (!_videoLoad) {
        // When a request joins a load already under way, its unit id is not looked at.
        _videoLoad = StartLoad(adUnitId);
    }
}

void HouseAds::ShowVideo() {
    // Ignored unless a video is loaded and none is showing. Each load pays for one show, as the
    // flag is cleared below.
    if (!_videoLoaded || _showing) {
        return;
    }
    _videoLoaded = false;
    _showing = true;
    _rewarded = false;
    // A countdown of 5 seconds started at game time 100 gives 105; at 102, CountdownSecondsLeft
    // returns 3.
    _rewardTime = engine::Time::GameTime() + static_cast<double>(_settings.countdownSeconds);
    // The listener is added only when the overlay is built; adding it at every show would pile up
    // listeners on the same button.
    if (!_overlay.root) {
        _overlay = BuildVideoOverlay(gameObject());
        _overlay.closeButton->AddListener([self = engine::Handle<HouseAds>(this)] {
            if (HouseAds* ads = self.Get()) {
                ads->CloseVideo();
            }
        });
    }
    // Done at every show, because the language may have changed since the overlay was built.
    LocalizeVideoOverlay(_overlay);
    // Sets the fresh countdown before the overlay appears, so the end of the previous one is not
    // seen.
    ShowVideoProgress(_overlay, CountdownSecondsLeft(),
                      static_cast<double>(_settings.countdownSeconds));
    _overlay.root->SetActive(true);
    // Above the banner and above anything else kept across scenes.
    _overlay.root->SetAsLastSibling();
    gameObject().SetAsLastSibling();
    // Posted, so the game's handlers do not run inside its own call to Show. The captured pointer
    // keeps the video alive until then.
    Post([video = _video] { video->Opening.Raise(*video, {}); });
    Post([video = _video] { video->Started.Raise(*video, {}); });
}

// Does not look at the countdown. A call before its end stops it, since RunCountdown needs
// _showing, and Closed is then raised without a Rewarded.
void HouseAds::CloseVideo() {
    if (!_showing) {
        return;
    }
    _showing = false;
    if (auto* root = _overlay.root.Get()) {
        root->SetActive(false);
    }
    Post([video = _video] { video->Closed.Raise(*video, {}); });
}

void HouseAds::RunCountdown() {
    if (!_showing || _rewarded) {
        return;
    }
    const double left = CountdownSecondsLeft();
    ShowVideoProgress(_overlay, left, static_cast<double>(_settings.countdownSeconds));
    if (left > 0.0) {
        return;
    }
    // Set before the event, so the reward is given once per show, even if a handler calls back in.
    // The overlay stays up until CloseVideo.
    _rewarded = true;
    engine::Engine::Guard("HouseAds Rewarded", [video = _video] {
        video->Rewarded.Raise(*video, ads::Reward{RewardType, RewardAmount});
    });
}

// ---------------------------------------------------------------- banner

void HouseAds::LoadBanner() {
    if (!_bannerLoad) {
        _bannerLoad = StartLoad(_banner ? _banner->UnitId() : std::string());
    }
}

void HouseAds::SetBannerVisible(bool visible) {
    _bannerVisible = visible;
    RefreshViews();
}

void HouseAds::ForgetBanner(const Strip* banner) {
    // A replaced strip may be destroyed long after its successor was made; it must not clear the
    // successor's state.
    if (_banner != banner) {
        return;
    }
    _banner = nullptr;
    _bannerLoad.reset();
    _bannerHasAd = false;
    _bannerVisible = false;
    RefreshViews();
}

// ---------------------------------------------------------------- frame step

void HouseAds::Post(std::function<void()> notification) {
    _posted.push_back(std::move(notification));
}

void HouseAds::RaisePosted() {
    // A handler may post more (close, then show again): those wait for the next frame.
    auto posted = std::exchange(_posted, {});
    for (auto& notification : posted) {
        engine::Engine::Guard("HouseAds notification", notification);
    }
}

void HouseAds::AnswerLoads() {
    const double now = engine::Time::GameTime();
    if (_videoLoad && now >= _videoLoad->dueTime) {
        // The pending load is cleared before the event is raised, so a handler can ask for another
        // at once. Cleared afterwards, that request would be taken as part of the finished load
        // and lost.
        const PendingLoad load = *std::exchange(_videoLoad, std::nullopt);
        const auto video = _video;
        if (load.failure) {
            engine::Engine::Guard("HouseAds FailedToLoad", [&] {
                video->FailedToLoad.Raise(*video, ads::AdFailedToLoadEventArgs{*load.failure});
            });
        } else {
            // Set before Loaded is raised, so a handler may call Show straight away.
            _videoLoaded = true;
            engine::Engine::Guard("HouseAds Loaded", [&] { video->Loaded.Raise(*video, {}); });
        }
    }
    if (_bannerLoad && _banner && now >= _bannerLoad->dueTime) {
        const PendingLoad load = *std::exchange(_bannerLoad, std::nullopt);
        // A copy, because a handler may create another banner and change _banner.
        Strip* banner = _banner;
        // A failed load leaves _bannerHasAd as it was, so a strip that already has an ad stays on
        // the screen.
        if (!load.failure) {
            _bannerHasAd = true;
            RefreshViews();
        }
        engine::Engine::Guard("HouseAds banner load", [&] {
            if (load.failure) {
                banner->FailedToLoad.Raise(*banner, ads::AdFailedToLoadEventArgs{*load.failure});
            } else {
                banner->Loaded.Raise(*banner, {});
            }
        });
    }
}

void HouseAds::RefreshViews() {
    if (auto* strip = _strip.root.Get()) {
        const bool shown = _banner && _bannerVisible && _bannerHasAd;
        // Runs on every refresh while the strip shows, so its text follows a switch of language.
        if (shown) {
            LocalizeBanner(_strip);
        }
        if (strip->ActiveSelf() != shown) {
            strip->SetActive(shown);
        }
    }
}

void HouseAds::OnDestroy() {
    _showing = false;
    // Either root may be empty, as each view is built only on first use.
    for (const auto& root : {_overlay.root, _strip.root}) {
        if (engine::GameObject* object = root.Get()) {
            engine::Destroy(*object);
        }
    }
}

// At game time 100, with a video load due at 101.5 and a banner load due at 100.4, the answer is
// 0.4; an overdue load gives 0. Posted notifications and a running countdown need the very next
// frame.
double HouseAds::SecondsUntilWork() const {
    if (!_posted.empty() || (_showing && !_rewarded)) {
        return 0.0;
    }
    const double now = engine::Time::GameTime();
    double due = NoWork;
    if (_videoLoad) {
        due = std::min(due, _videoLoad->dueTime - now);
    }
    // The same condition as in AnswerLoads; a load it would not answer must not ask for a frame.
    if (_bannerLoad && _banner) {
        due = std::min(due, _bannerLoad->dueTime - now);
    }
    return std::max(0.0, due);
}

void HouseAds::Update(float /*deltaSeconds*/) {
    // Comes first, so that for a show requested since the last frame Opening and Started are
    // raised before Rewarded, even with a countdown of zero.
    RaisePosted();
    AnswerLoads();
    RunCountdown();
    RefreshViews();
}
