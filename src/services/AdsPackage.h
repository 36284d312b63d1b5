#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"

// The ads layer the game talks to: initialisation, one banner, one rewarded video. The desktop
// build serves house ads (HouseAds); a phone build puts its own provider behind the same
// interface. Whatever the provider, every notification is raised on the engine's main thread,
// from the frame loop: the game's handlers change the scene and take no locks.
namespace ads {

// Every request names the devices that must be served test ads.
struct AdRequest {
    std::vector<std::string> testDevices;
};

struct EventArgs {};
struct AdFailedToLoadEventArgs {
    std::string message;
};
struct Reward {
    std::string type;
    double amount = 0.0;
};

// A notification: handlers run in the order they subscribed and get the sender and the data.
template <class Sender, class Args>
class AdEvent {
public:
    using Handler = std::function<void(Sender& sender, const Args& args)>;

    void Subscribe(Handler handler) { handlers_.push_back(std::move(handler)); }
    // A handler may subscribe more or call back into the sender: the list is taken first.
    void Raise(Sender& sender, const Args& args) const {
        const auto handlers = handlers_;
        for (const auto& handler : handlers) {
            handler(sender, args);
        }
    }

private:
    std::vector<Handler> handlers_;
};

// The one rewarded video of the app. A load ends in Loaded or FailedToLoad; Show plays a loaded
// video: Opening and Started, Rewarded once the player has watched it through, Closed when the
// player leaves it (with or without the reward).
class RewardedVideo {
public:
    virtual ~RewardedVideo() = default;

    virtual void LoadAd(const AdRequest& request, const std::string& adUnitId) = 0;
    virtual bool IsLoaded() const = 0;
    // Does nothing unless a video is loaded; a shown video is used up.
    virtual void Show() = 0;

    AdEvent<RewardedVideo, EventArgs> Loaded;
    AdEvent<RewardedVideo, AdFailedToLoadEventArgs> FailedToLoad;
    AdEvent<RewardedVideo, EventArgs> Opening;
    AdEvent<RewardedVideo, EventArgs> Started;
    AdEvent<RewardedVideo, Reward> Rewarded;
    AdEvent<RewardedVideo, EventArgs> Closed;
    AdEvent<RewardedVideo, EventArgs> LeavingApplication;
};

enum class AdSize { ScreenWidth };
enum class AdPosition { Bottom };

// A banner strip. It is drawn while shown and loaded; a failed reload keeps what it showed.
class Banner {
public:
    virtual ~Banner() = default;

    virtual void LoadAd(const AdRequest& request) = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;

    AdEvent<Banner, EventArgs> Loaded;
    AdEvent<Banner, AdFailedToLoadEventArgs> FailedToLoad;
    AdEvent<Banner, EventArgs> Opening;
    AdEvent<Banner, EventArgs> Closed;
    AdEvent<Banner, EventArgs> LeavingApplication;
};

// The provider: a component of the service object, so that it runs in the frame loop.
class AdsPackage : public engine::Component {
public:
    // Loads fail until the package is initialised with the app's id.
    virtual void Initialize(const std::string& appId) = 0;
    // The app's one rewarded video; the package keeps it usable for as long as anyone holds it.
    virtual std::shared_ptr<RewardedVideo> GetRewardedVideo() = 0;
    // A new banner; it stays hidden until shown. Destroying it removes the strip.
    virtual std::unique_ptr<Banner> CreateBanner(const std::string& adUnitId, AdSize size,
                                                 AdPosition position) = 0;
};

}  // namespace ads
