#pragma once

#include <string>

#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Ui.h"

// The look of the house ads, built from the game's art so that they read as part of it.

// The rewarded video: a dimmed backdrop over the whole screen that catches every tap, a panel
// with the game's own icon and logo, a countdown with a progress bar, and a close button.
struct VideoOverlayViews {
    engine::Handle<engine::GameObject> root;
    engine::Handle<engine::Button> closeButton;
    engine::Handle<engine::ImageView> logo;
    engine::Handle<engine::TextView> message;
    engine::Handle<engine::TextView> countdown;
    engine::Handle<engine::TextView> hint;
    engine::Handle<engine::GameObject> progressFill;
};

// The banner: a strip the width of the screen along its bottom edge.
struct BannerViews {
    static constexpr float Height = 0.8f;

    engine::Handle<engine::GameObject> root;
    engine::Handle<engine::TextView> text;
    engine::Handle<engine::TextView> badge;
    std::string locale;  // the locale the texts were last looked up in
};

// Built inactive under `parent`, which sits at the centre of the screen.
VideoOverlayViews BuildVideoOverlay(engine::GameObject& parent);
BannerViews BuildBanner(engine::GameObject& parent);

// Texts and the logo in the current locale.
void LocalizeVideoOverlay(const VideoOverlayViews& views);
// The countdown while it runs (`secondsLeft` > 0) or the reward once it has run out.
void ShowVideoProgress(const VideoOverlayViews& views, double secondsLeft, double totalSeconds);
// Looks the texts up again when the locale has changed since the last time.
void LocalizeBanner(BannerViews& views);
