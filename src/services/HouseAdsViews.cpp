/*
 * Builds the object trees of the video overlay and the banner strip, and later fills in their
 * texts, logo, colours and bar width. Each builder leaves its tree inactive and returns handles to
 * the parts that change. The other functions work through those handles and skip a part whose
 * handle no longer resolves. The overlay's message and logo come from LocalizeVideoOverlay, its
 * countdown, hint and bar from ShowVideoProgress, so both have to run before it is worth showing.
 * The banner's texts likewise come from LocalizeBanner.
 */
#include "services/HouseAdsViews.h"

#include <algorithm>
#include <cmath>

#include "engine/Sprite.h"
#include "localization/TextFormat.h"
#include "localization/TextHelper.h"
#include "widgets/ModalKeys.h"
#include "widgets/ScaleButton.h"

namespace {
using engine::Color;
using engine::GameObject;

// World units with the origin at the centre of the screen, so x runs from -2.8125 to 2.8125 and y
// from -5 to 5. Positions in the builders are relative to the parent object, not to the screen.
constexpr float ScreenWidth = 5.625f;
constexpr float ScreenHeight = 10.0f;
constexpr float ProgressWidth = 3.8f;

constexpr Color Backdrop{0.07f, 0.04f, 0.15f, 0.86f};
constexpr Color Ink{0.25f, 0.16f, 0.45f, 1.0f};
constexpr Color Accent{0.49f, 0.34f, 0.76f, 1.0f};
constexpr Color Track{0.85f, 0.81f, 0.94f, 1.0f};
constexpr Color Reward{0.26f, 0.63f, 0.28f, 1.0f};
constexpr Color White{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Color Muted{0.86f, 0.82f, 0.96f, 1.0f};
constexpr Color StripColor{0.16f, 0.11f, 0.30f, 1.0f};

GameObject& Place(GameObject& parent, const char* name, float x, float y, float width,
                  float height) {
    GameObject& object = engine::CreateObject(name, &parent);
    object.SetLocalPosition({x, y, 0.0f});
    object.SetSize(width, height);
    return object;
}

// A null sprite leaves a flat rectangle of the given colour. Art keeps its proportions inside the
// object's size, so a caller that wants it stretched turns that off on the returned view.
engine::ImageView& Image(GameObject& object, const char* sprite, Color color = White) {
    auto& image = object.AddComponent<engine::ImageView>();
    if (sprite) {
        image.SetSprite(engine::Sprites::Load(sprite));
        image.SetPreserveAspect(true);
    }
    image.SetColor(color);
    return image;
}

engine::TextView& Text(GameObject& object, float fontSize, Color color, bool bold = false) {
    auto& text = object.AddComponent<engine::TextView>();
    text.SetFontSize(fontSize);
    text.SetColor(color);
    text.SetBold(bold);
    // Labels let taps through, so they never block a button or the backdrop beneath them.
    text.SetRaycastTarget(false);
    return text;
}

// The locale folder of the text table, loading it first if need be.
std::string TextLocale() {
    TextHelper::GetText("App_name");
    return TextHelper::LoadedLocaleFolder().value_or(std::string(TextHelper::DefaultLocaleFolder));
}
}  // namespace

VideoOverlayViews BuildVideoOverlay(GameObject& parent) {
    VideoOverlayViews views;
    GameObject& root = Place(parent, "AdVideo", 0.0f, 0.0f, ScreenWidth, ScreenHeight);
    // The backdrop catches every tap and the keys go nowhere: nothing under the video may react
    // while it plays, and, like the back button under a phone's ad, Escape does not end it.
    Image(root, nullptr, Backdrop);
    root.AddComponent<ModalKeys>();
    views.root = root;

    GameObject& badge = Place(root, "adBadge", -2.3f, 4.45f, 0.96f, 0.4f);
    Image(badge, "ui/button_orange").SetPreserveAspect(false);
    // LocalizeVideoOverlay finds this label by the path adBadge/adLabel, as it has no handle;
    // renaming either object would leave its text in the old language.
    GameObject& badgeText = Place(badge, "adLabel", 0.0f, 0.0f, 0.96f, 0.4f);
    Text(badgeText, 0.2f, White, true).SetText(TextHelper::GetText("Ad_label"));

    GameObject& close = Place(root, "adCloseButton", 2.3f, 4.4f, 0.76f, 0.76f);
    Image(close, "ui/close");
    views.closeButton = close.AddComponent<engine::Button>();
    close.AddComponent<ScaleButton>();

    GameObject& panel = Place(root, "adPanel", 0.0f, 0.2f, 4.9f, 6.06f);
    Image(panel, "ui/panel");

    GameObject& icon = Place(panel, "adIcon", 0.0f, 1.55f, 2.3f, 2.3f);
    Image(icon, "ui/icon");
    GameObject& play = Place(icon, "adPlay", 0.95f, -0.85f, 0.8f, 0.8f);
    Image(play, "ui/video");

    GameObject& logo = Place(panel, "adLogo", 0.0f, -0.2f, 4.2f, 1.56f);
    views.logo = Image(logo, nullptr);
    // Image sets this only when it is given a sprite, and the logo's sprite arrives later.
    views.logo->SetPreserveAspect(true);

    GameObject& message = Place(panel, "adMessage", 0.0f, -1.3f, 4.1f, 0.8f);
    views.message = Text(message, 0.25f, Ink);

    GameObject& track = Place(panel, "adProgress", 0.0f, -2.05f, ProgressWidth, 0.16f);
    Image(track, nullptr, Track);
    // Sits at the track's left edge (x = -1.9) with its pivot on its own left side, so widening it
    // extends the bar to the right only. With a centred pivot it would grow both ways and stick
    // out of the track.
    GameObject& fill = Place(track, "fill", -ProgressWidth / 2, 0.0f, 0.0f, 0.16f);
    fill.SetPivot({0.0f, 0.5f});
    Image(fill, nullptr, Accent);
    views.progressFill = fill;

    GameObject& countdown = Place(panel, "adCountdown", 0.0f, -2.45f, 4.1f, 0.45f);
    views.countdown = Text(countdown, 0.3f, Accent, true);

    GameObject& hint = Place(root, "adHint", 0.0f, -3.4f, 5.0f, 0.8f);
    views.hint = Text(hint, 0.24f, Muted);

    root.SetActive(false);
    return views;
}

void LocalizeVideoOverlay(const VideoOverlayViews& views) {
    if (auto* logo = views.logo.Get()) {
        logo->SetSprite(engine::Sprites::Load("ui/logo_" + TextLocale()));
    }
    if (auto* message = views.message.Get()) {
        message->SetText(TextHelper::GetText("Ad_video_body"));
    }
    if (auto* root = views.root.Get()) {
        if (auto* badge = root->Find("adBadge/adLabel")) {
            badge->GetComponent<engine::TextView>()->SetText(TextHelper::GetText("Ad_label"));
        }
    }
}

void ShowVideoProgress(const VideoOverlayViews& views, double secondsLeft, double totalSeconds) {
    const bool done = secondsLeft <= 0.0;
    if (auto* countdown = views.countdown.Get()) {
        if (done) {
            countdown->SetText(TextHelper::GetText("Ad_video_rewarded"));
        } else {
            // Rounded up so that a running countdown never reads 0: 0.1 seconds left still shows
            // 1.
            const auto whole = static_cast<long long>(std::ceil(secondsLeft));
            countdown->SetText(
                TextFormat::Format(TextHelper::GetText("Ad_video_countdown"), {FormatArg(whole)}));
        }
        countdown->SetColor(done ? Reward : Accent);
    }
    if (auto* hint = views.hint.Get()) {
        hint->SetText(TextHelper::GetText(done ? "Ad_video_hint_done" : "Ad_video_hint"));
    }
    if (auto* fill = views.progressFill.Get()) {
        // A total of zero or less gives a full bar instead of a division by zero. The clamp keeps
        // the bar inside its track when the time left is negative or exceeds the total.
        const double shown =
            totalSeconds > 0.0 ? std::clamp(1.0 - secondsLeft / totalSeconds, 0.0, 1.0) : 1.0;
        fill->SetSize(ProgressWidth * static_cast<float>(shown), fill->Height());
        fill->GetComponent<engine::ImageView>()->SetColor(done ? Reward : Accent);
    }
}

BannerViews BuildBanner(GameObject& parent) {
    BannerViews views;
    // The centre is half a strip above the bottom edge: -(10 - 0.8) / 2 = -4.6, so the strip
    // covers y from -5 to -4.2.
    GameObject& root = Place(parent, "AdBanner", 0.0f, -(ScreenHeight - BannerViews::Height) / 2,
                             ScreenWidth, BannerViews::Height);
    // The strip lies over the scene: taps on it must not reach what it covers.
    Image(root, nullptr, StripColor);
    views.root = root;

    GameObject& edge =
        Place(root, "edge", 0.0f, BannerViews::Height / 2 - 0.02f, ScreenWidth, 0.04f);
    Image(edge, nullptr, Accent);

    GameObject& icon = Place(root, "adIcon", -2.42f, 0.0f, 0.62f, 0.62f);
    Image(icon, "ui/icon");

    // Spans x from -1.95 to 1.85, between the icon, which ends at -2.11, and the badge, which
    // starts at 1.93; widening one of them means moving the others.
    GameObject& text = Place(root, "adText", -0.05f, 0.0f, 3.8f, 0.7f);
    views.text = Text(text, 0.21f, White);
    views.text->SetAlignment(engine::TextAlignment::Left);

    GameObject& badge = Place(root, "adBadge", 2.36f, 0.2f, 0.86f, 0.28f);
    Image(badge, "ui/button_orange").SetPreserveAspect(false);
    GameObject& badgeText = Place(badge, "adLabel", 0.0f, 0.0f, 0.86f, 0.28f);
    views.badge = Text(badgeText, 0.15f, White, true);

    root.SetActive(false);
    return views;
}

void LocalizeBanner(BannerViews& views) {
    // Runs every frame: it reads only what is in memory until the table has changed.
    const auto& loaded = TextHelper::LoadedLocaleFolder();
    // With no table loaded this does not return, and TextLocale below triggers the load.
    if (loaded && *loaded == views.locale) {
        return;
    }
    views.locale = TextLocale();
    if (auto* text = views.text.Get()) {
        text->SetText(TextHelper::GetText("Ad_banner_text"));
    }
    if (auto* badge = views.badge.Get()) {
        badge->SetText(TextHelper::GetText("Ad_label"));
    }
}
