/*
 * Builds a short-lived banner and a modal sheet out of engine objects, both on a root under the
 * overlay host or, without a host, on a persistent root of their own. The banner is given a key:
 * OverlayText turns it into words through Text, and does so again when the loaded locale changes,
 * while TimedOverlay removes the banner. The sheet is given finished strings, which stay as
 * passed, and it remains until its close button is clicked or its root is destroyed through the
 * returned handle.
 */
#include "services/GameServicesOverlays.h"

#include <map>
#include <optional>
#include <string>
#include <utility>

#include "engine/Engine.h"
#include "engine/Sprite.h"
#include "engine/Ui.h"
#include "localization/LocaleHelper.h"
#include "localization/TextHelper.h"
#include "services/NativeServices.h"
#include "widgets/ModalKeys.h"
#include "widgets/ScaleButton.h"

namespace game_services_overlays {
namespace {
constexpr const char* BannerName = "GameServicesBanner";
constexpr engine::Color White{1.0f, 1.0f, 1.0f, 1.0f};
constexpr engine::Color Ink{0.24f, 0.17f, 0.42f, 1.0f};
constexpr engine::Color Muted{0.45f, 0.42f, 0.55f, 1.0f};
constexpr engine::Color Gold{1.0f, 0.82f, 0.30f, 1.0f};
constexpr engine::Color Dim{0.0f, 0.0f, 0.0f, 0.65f};
constexpr std::size_t MaxRows = 6;
// The banner's top edge and height: a settings dialog's badge begins 0.65 below the top.
constexpr float BannerTop = 4.96f;
// The banner is centred at 4.96 - 0.26 = 4.70 and reaches down to 4.44. In a view 10 units high
// the top is at 5.0 and the badge begins at 4.35, which leaves 0.09 between them.
constexpr float BannerHeight = 0.52f;

// Removes its object after a while.
class TimedOverlay : public engine::Component {
public:
    // Start reads the value once when it schedules the removal, so a later call does not move the
    // end.
    void SetLifetime(float seconds) { seconds_ = seconds; }

protected:
    void Start() override {
        Invoke("Close", seconds_, [this] { engine::Destroy(gameObject()); });
    }

private:
    float seconds_ = BannerSeconds;
};

// Keeps its text view on a text of Text(), in the language the game speaks now.
class OverlayText : public engine::Component {
public:
    // Applies the text at once, because ShowBanner creates the view empty.
    void Setup(engine::TextView& view, std::string key, std::string argument) {
        view_ = &view;
        key_ = std::move(key);
        argument_ = std::move(argument);
        Apply();
    }

protected:
    void Update(float /*deltaSeconds*/) override {
        // Reads only what is in memory: the text table's locale.
        if (TextHelper::LoadedLocaleFolder() != locale_) {
            Apply();
        }
    }

private:
    void Apply() {
        // Remembered even when the view is gone, so that Update does not come back here every
        // frame.
        locale_ = TextHelper::LoadedLocaleFolder();
        if (engine::TextView* view = view_.Get()) {
            view->SetText(Text(key_, argument_));
        }
    }

    // A handle, checked at each use, since the view can be destroyed apart from this component.
    engine::Handle<engine::TextView> view_;
    std::string key_;
    std::string argument_;
    // Empty stands for no text table loaded. The first table to load therefore counts as a change
    // and refreshes the text.
    std::optional<std::string> locale_;
};

// Under the host, or at the top of the persistent scene when there is none.
engine::GameObject& CreateOverlayRoot(const std::string& name) {
    if (engine::GameObject* host = NativeServices::OverlayHost()) {
        engine::GameObject& root = engine::CreateObject(name, host);
        // The last sibling is drawn above the host's other children.
        root.SetAsLastSibling();
        return root;
    }
    engine::GameObject& root = engine::CreateObject(name);
    // Without a host nothing else keeps the root alive when a scene is replaced.
    engine::DontDestroyOnLoad(root);
    return root;
}

// The position is relative to the parent's. A null `sprite` leaves the image without one, and the
// pointer setting is left alone, so callers that want taps to pass through must turn it off
// themselves.
engine::GameObject& AddImage(engine::GameObject& parent, const std::string& name, float x, float y,
                             float width, float height, const char* sprite,
                             engine::Color color = White) {
    engine::GameObject& object = engine::CreateObject(name, &parent);
    object.SetLocalPosition({x, y, 0.0f});
    object.SetSize(width, height);
    auto& image = object.AddComponent<engine::ImageView>();
    if (sprite) {
        image.SetSprite(engine::Sprites::Load(sprite));
    }
    image.SetColor(color);
    return object;
}

engine::TextView& AddText(engine::GameObject& parent, const std::string& name, float x, float y,
                          float width, float height, const std::string& text, float fontSize,
                          engine::Color color,
                          engine::TextAlignment alignment = engine::TextAlignment::Center) {
    engine::GameObject& object = engine::CreateObject(name, &parent);
    object.SetLocalPosition({x, y, 0.0f});
    object.SetSize(width, height);
    auto& view = object.AddComponent<engine::TextView>();
    view.SetText(text);
    view.SetFontSize(fontSize);
    view.SetColor(color);
    view.SetAlignment(alignment);
    view.SetBold(true);
    // Text takes no pointers, so a tap on a label reaches whatever lies behind it.
    view.SetRaycastTarget(false);
    return view;
}

}  // namespace

// The loaded text table decides, so the views match the rest of the game; the current locale
// counts only while no table is loaded. The comparison is exact: "ru-RU" would count as English.
bool SpeaksRussian() {
    const std::optional<std::string>& loaded = TextHelper::LoadedLocaleFolder();
    return (loaded ? *loaded : LocaleHelper::GetCurrentLocale()) == "ru";
}

// Text("signed_in", "Ann") gives "Signed in as Ann". An unknown key comes back unchanged, and an
// argument for a text without {0} is ignored.
std::string Text(const std::string& key, const std::string& argument) {
    static const std::map<std::string, std::pair<std::string, std::string>> texts = {
        {"signed_in", {"Signed in as {0}", "Вы вошли как {0}"}},
        {"achievements", {"Achievements", "Достижения"}},
        {"all_time", {"All time", "За всё время"}},
        {"no_scores", {"No scores yet", "Пока нет результатов"}},
        {"player", {"Player: {0}", "Игрок: {0}"}},
    };
    const auto it = texts.find(key);
    if (it == texts.end()) {
        return key;
    }
    std::string text = SpeaksRussian() ? it->second.second : it->second.first;
    if (const auto at = text.find("{0}"); at != std::string::npos) {
        // Replaces the three characters of "{0}" once. The argument is not searched again, so a
        // player's name that contains "{0}" stays as it is.
        text.replace(at, 3, argument);
    }
    return text;
}

void ShowBanner(const std::string& key, const std::string& argument) {
    // The old banner is looked up by name before the new one exists; afterwards two children would
    // share BannerName and Find could return the wrong one.
    if (engine::GameObject* host = NativeServices::OverlayHost()) {
        if (engine::GameObject* previous = host->Find(BannerName)) {
            engine::Destroy(*previous);
        }
    }
    engine::GameObject& banner = CreateOverlayRoot(BannerName);
    // The strip along the top edge, above where a dialog's panel and its badge begin.
    banner.SetLocalPosition({0.0f, BannerTop - BannerHeight / 2, 0.0f});
    banner.SetSize(5.0f, BannerHeight);
    auto& background = banner.AddComponent<engine::ImageView>();
    background.SetSprite(engine::Sprites::Load("ui/toast"));
    // The banner takes no taps: background and icon have it turned off here, the message in
    // AddText. Controls under the strip stay usable.
    background.SetRaycastTarget(false);
    banner.AddComponent<TimedOverlay>().SetLifetime(BannerSeconds);
    AddImage(banner, "icon", -2.02f, 0.0f, 0.42f, 0.42f, "ui/achievements")
        .GetComponent<engine::ImageView>()
        ->SetRaycastTarget(false);
    // Starts empty; Setup below fills it in.
    engine::TextView& message =
        AddText(banner, "message", 0.25f, 0.0f, 3.8f, BannerHeight, {}, 0.25f, White);
    banner.AddComponent<OverlayText>().Setup(message, key, argument);
}

// `onClose` belongs to the close button. Destroying the sheet through the returned handle does not
// run it.
engine::Handle<engine::GameObject> ShowSheet(const std::string& title, const std::string& subtitle,
                                             const std::vector<Row>& rows,
                                             std::function<void()> onClose) {
    engine::GameObject& root = CreateOverlayRoot("GameServicesView");
    // Covers a 9:16 view 10 units high: 10 * 9 / 16 = 5.625.
    root.SetSize(5.625f, 10.0f);
    // Catches every pointer: the scene below does not take taps while the view is open.
    root.AddComponent<engine::ImageView>().SetColor(Dim);

    engine::GameObject& sheet = AddImage(root, "sheet", 0.0f, 0.0f, 5.0f, 6.6f, "ui/panel");
    AddImage(sheet, "icon", 0.0f, 2.45f, 1.0f, 1.0f, "ui/achievements");
    AddText(sheet, "title", 0.0f, 1.65f, 4.4f, 0.6f, title, 0.42f, Ink);
    AddText(sheet, "subtitle", 0.0f, 1.15f, 4.4f, 0.4f, subtitle, 0.26f, Muted);

    // Rows past MaxRows are left out without notice, so callers should put the important ones
    // first.
    for (std::size_t i = 0; i < rows.size() && i < MaxRows; ++i) {
        // Rows are 0.72 apart and 0.62 high, which leaves gaps of 0.10: row 0 is centred at 0.45,
        // row 1 at -0.27.
        const float y = 0.45f - 0.72f * static_cast<float>(i);
        engine::GameObject& row =
            AddImage(sheet, "row" + std::to_string(i), 0.0f, y, 4.3f, 0.62f, "ui/toast");
        // The label starts at -0.45 - 1.5 = -1.95 and the value ends at 1.45 + 0.5 = 1.95, each
        // 0.2 inside the edges of a row 4.3 wide.
        AddText(row, "label", -0.45f, 0.0f, 3.0f, 0.5f, rows[i].label, 0.25f, White,
                engine::TextAlignment::Left);
        AddText(row, "value", 1.45f, 0.0f, 1.0f, 0.5f, rows[i].value, 0.25f, Gold,
                engine::TextAlignment::Right);
    }

    engine::GameObject& close =
        AddImage(sheet, "closeButton", 2.15f, 2.95f, 0.8f, 0.8f, "ui/close");
    // The listener keeps this handle instead of a reference, because the sheet may already have
    // been destroyed by other code when it runs.
    engine::Handle<engine::GameObject> handle(root);
    close.AddComponent<ScaleButton>();
    auto& closeButton = close.AddComponent<engine::Button>();
    // The keys are the sheet's while it shows; the back key closes it.
    root.AddComponent<ModalKeys>().SetCloseButton(&closeButton);
    // Runs once: the first click destroys the sheet and its button with it.
    closeButton.AddListener([handle, onClose = std::move(onClose), closed = false]() mutable {
        if (closed) {
            return;
        }
        // Set before anything else happens, so a click arriving during the callback finds the
        // sheet already closed.
        closed = true;
        if (engine::GameObject* view = handle.Get()) {
            engine::Destroy(*view);
        }
        // The sheet is given up first, so the callback may open another view. An empty callback is
        // allowed, and calling one would throw.
        if (onClose) {
            onClose();
        }
    });
    return handle;
}

}  // namespace game_services_overlays
