/*
 * Connects the game to the ads package on the same object and drives one banner and one rewarded
 * video. Start sets up the package, subscribes to the events of both ads and sends the first
 * requests; after that the events keep things going, as a failed load schedules another request
 * and a closed video asks for the next one. PlayVideo leaves its callback in _onVideoShown, where
 * the reward event picks it up. Either ad pointer may be null, so the methods that request, show,
 * hide or play test it first.
 */
#include "services/AdsHelper.h"

#include <charconv>
#include <utility>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/NumberText.h"
#include "engine/Object.h"
#include "services/AdsSettings.h"

namespace {
// The shortest text that reads back as the same double ("1", "0.5", "1e+21").
std::string DoubleText(double value) {
    // The shortest form of a double takes at most 24 characters, as in "-2.2250738585072014e-308",
    // so 32 are enough. The string is built from the range up to end and needs no terminating
    // zero.
    char buffer[32];
    const auto [end, ec] = engine::ToChars(buffer, buffer + sizeof buffer, value);
    return ec == std::errc() ? std::string(buffer, end) : std::string("?");
}
}  // namespace

// Defined here and not in the header because only this file uses it. Sender and Args are deduced
// from the event and the handler together, so a handler with another signature does not compile.
template <class Sender, class Args>
void AdsHelper::Subscribe(ads::AdEvent<Sender, Args>& event,
                          void (AdsHelper::*handler)(Sender&, const Args&)) {
    // The package may outlive this component; a notification after that must find nobody.
    event.Subscribe(
        [self = engine::Handle<AdsHelper>(this), handler](Sender& sender, const Args& args) {
            if (AdsHelper* helper = self.Get()) {
                (helper->*handler)(sender, args);
            }
        });
}

void AdsHelper::Start() {
    auto* package = GetComponent<ads::AdsPackage>();
    // Without a package both ad pointers stay null: requests and PlayVideo then do nothing, and
    // ShowBanner and HideBanner only log and change _bannerEnabled.
    if (!package) {
        engine::Debug::Log("[AdsHelper] Start : no ads package on " + gameObject().Name());
        return;
    }
    package->Initialize(_appId);

    // A provider that cannot make one of the two leaves it out; the other still works.
    _rewardBasedVideo = package->GetRewardedVideo();
    if (_rewardBasedVideo) {
        Subscribe(_rewardBasedVideo->Loaded, &AdsHelper::HandleRewardBasedVideoLoaded);
        Subscribe(_rewardBasedVideo->FailedToLoad, &AdsHelper::HandleRewardBasedVideoFailedToLoad);
        Subscribe(_rewardBasedVideo->Opening, &AdsHelper::HandleRewardBasedVideoOpened);
        Subscribe(_rewardBasedVideo->Started, &AdsHelper::HandleRewardBasedVideoStarted);
        Subscribe(_rewardBasedVideo->Rewarded, &AdsHelper::HandleRewardBasedVideoRewarded);
        Subscribe(_rewardBasedVideo->Closed, &AdsHelper::HandleRewardBasedVideoClosed);
        Subscribe(_rewardBasedVideo->LeavingApplication,
                  &AdsHelper::HandleRewardBasedVideoLeftApplication);
    }

    _bannerView =
        package->CreateBanner(_bannerUnitId, ads::AdSize::ScreenWidth, ads::AdPosition::Bottom);
    if (_bannerView) {
        Subscribe(_bannerView->Loaded, &AdsHelper::HandleOnAdLoaded);
        Subscribe(_bannerView->FailedToLoad, &AdsHelper::HandleOnAdFailedToLoad);
        Subscribe(_bannerView->Opening, &AdsHelper::HandleOnAdOpened);
        Subscribe(_bannerView->Closed, &AdsHelper::HandleOnAdClosed);
        Subscribe(_bannerView->LeavingApplication, &AdsHelper::HandleOnAdLeavingApplication);
    }

    // Sent last, once the handlers are in place, so that no load can end before someone listens
    // for its result.
    RequestBanner();
    RequestRewardBasedVideo();
}

ads::AdRequest AdsHelper::MakeRequest() const {
    const auto& devices = AdsSettings::OfBuild().testDevices;
    return ads::AdRequest{{devices.begin(), devices.end()}};
}

void AdsHelper::RequestBanner() {
    if (!_bannerView) {
        return;
    }
    _bannerView->LoadAd(MakeRequest());
    engine::Debug::Log("RequestBanner()");
    // _bannerEnabled starts as false, so the first request leaves the strip hidden unless
    // ShowBanner was called before the banner existed.
    if (_bannerEnabled) {
        ShowBanner();
    } else {
        HideBanner();
    }
}

void AdsHelper::RequestRewardBasedVideo() {
    if (!_rewardBasedVideo) {
        return;
    }
    _rewardBasedVideo->LoadAd(MakeRequest(), _rewardBasedVideoUnitId);
}

void AdsHelper::ShowBanner() {
    if (_bannerView) {
        engine::Debug::Log("_bannerView.Show");
        _bannerView->Show();
    } else {
        _bannerEnabled = true;
        engine::Debug::Log("ShowBanner()");
    }
}

void AdsHelper::HideBanner() {
    engine::Debug::Log("HideBanner()");
    if (_bannerView) {
        _bannerView->Hide();
    } else {
        _bannerEnabled = false;
    }
}

// The callback and the flag change only when a video is loaded, so a call that comes too early
// leaves both as they were. An empty callback is accepted: the video plays and the reward handler
// finds nothing to run.
void AdsHelper::PlayVideo(VideoShownHandler callback) {
    if (_rewardBasedVideo && _rewardBasedVideo->IsLoaded()) {
        _rewardBasedVideo->Show();
        // Replaces a callback left by a video that was closed without its reward, since the closed
        // handler does not clear it.
        _onVideoShown = std::move(callback);
        _videoShowing = true;
    }
}

// ---------------------------------------------------------------- rewarded video

void AdsHelper::HandleRewardBasedVideoLoaded(ads::RewardedVideo& /*sender*/,
                                             const ads::EventArgs& /*args*/) {
    engine::Debug::Log("HandleRewardBasedVideoLoaded event received");
}

void AdsHelper::HandleRewardBasedVideoFailedToLoad(ads::RewardedVideo& /*sender*/,
                                                   const ads::AdFailedToLoadEventArgs& args) {
    // A retry that fails raises this event again and so schedules the next one, until a load
    // succeeds. The delay keeps a provider that fails at once from being asked in a tight loop.
    Invoke("RequestRewardBasedVideo", RetrySeconds, [this] { RequestRewardBasedVideo(); });
    engine::Debug::Log("HandleRewardBasedVideoFailedToLoad event received with message: " +
                       args.message);
}

void AdsHelper::HandleRewardBasedVideoOpened(ads::RewardedVideo& /*sender*/,
                                             const ads::EventArgs& /*args*/) {
    engine::Debug::Log("HandleRewardBasedVideoOpened event received");
}

void AdsHelper::HandleRewardBasedVideoStarted(ads::RewardedVideo& /*sender*/,
                                              const ads::EventArgs& /*args*/) {
    engine::Debug::Log("HandleRewardBasedVideoStarted event received");
}

void AdsHelper::HandleRewardBasedVideoRewarded(ads::RewardedVideo& /*sender*/,
                                               const ads::Reward& args) {
    engine::Debug::Log("HandleRewardBasedVideoRewarded event received for " +
                       DoubleText(args.amount) + " " + args.type);
    // Taken out before it runs: a callback that plays the next video keeps that one's
    // callback, and one that fails cannot run again on a later reward.
    if (VideoShownHandler callback = std::exchange(_onVideoShown, nullptr)) {
        callback();
    }
}

void AdsHelper::HandleRewardBasedVideoClosed(ads::RewardedVideo& /*sender*/,
                                             const ads::EventArgs& /*args*/) {
    // Nothing else clears the flag, so VideoShowing stays true through the opened, started and
    // rewarded events.
    _videoShowing = false;
    // The video just shown is used up, so the next one is requested now to be ready for a later
    // PlayVideo.
    RequestRewardBasedVideo();
    engine::Debug::Log("HandleRewardBasedVideoClosed event received");
}

void AdsHelper::HandleRewardBasedVideoLeftApplication(ads::RewardedVideo& /*sender*/,
                                                      const ads::EventArgs& /*args*/) {
    engine::Debug::Log("HandleRewardBasedVideoLeftApplication event received");
}

// ---------------------------------------------------------------- banner

void AdsHelper::HandleOnAdLoaded(ads::Banner& /*sender*/, const ads::EventArgs& /*args*/) {
    engine::Debug::Log("HandleAdLoaded event received");
}

void AdsHelper::HandleOnAdFailedToLoad(ads::Banner& /*sender*/,
                                       const ads::AdFailedToLoadEventArgs& args) {
    // Scheduled separately from the video's retry, so a failing banner does not change when the
    // next video is asked for.
    Invoke("RequestBanner", RetrySeconds, [this] { RequestBanner(); });
    engine::Debug::Log("HandleFailedToReceiveAd event received with message: " + args.message);
}

void AdsHelper::HandleOnAdOpened(ads::Banner& /*sender*/, const ads::EventArgs& /*args*/) {
    engine::Debug::Log("HandleAdOpened event received");
}

void AdsHelper::HandleOnAdClosed(ads::Banner& /*sender*/, const ads::EventArgs& /*args*/) {
    engine::Debug::Log("HandleAdClosed event received");
}

void AdsHelper::HandleOnAdLeavingApplication(ads::Banner& /*sender*/,
                                             const ads::EventArgs& /*args*/) {
    engine::Debug::Log("HandleAdLeavingApplication event received");
}
