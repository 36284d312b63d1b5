/*
 * Turns a share request into a saved PNG, a clipboard copy and a modal overlay built from engine
 * objects. ShareScreenshot runs the steps in order: it removes the old overlay, captures the
 * screen, copies the text, then hands both outcomes to ShowOverlay, which tells the player about
 * them. The target folder is looked up anew for each picture. A failed step does not stop the
 * later ones, so the message is still copied when the picture could not be written.
 */
#include "services/OverlayShareSheet.h"

#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iterator>
#include <system_error>
#include <utility>
#include <vector>

#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Sprite.h"
#include "engine/Time.h"
#include "engine/Ui.h"
#include "localization/LocalizedText.h"
#include "widgets/ModalKeys.h"
#include "widgets/ScaleButton.h"

namespace fs = std::filesystem;

namespace {
// The overlay is the system's, not the game's: its own few colours over the game's panel art.
constexpr engine::Color Backdrop{0.05f, 0.03f, 0.12f, 0.72f};
constexpr engine::Color Ink{0.22f, 0.14f, 0.40f, 1.0f};
constexpr engine::Color SoftInk{0.36f, 0.32f, 0.48f, 1.0f};
constexpr engine::Color Frame{1.0f, 1.0f, 1.0f, 1.0f};
// The root's size in scene units, 9:16 (5.625 / 10 = 0.5625). The boxes below are measured in the
// same units.
constexpr float ScreenWidth = 5.625f;
constexpr float ScreenHeight = 10.0f;

std::optional<fs::path> ExistingFolder(const fs::path& folder) {
    std::error_code ec;
    // A relative path is refused because its meaning would depend on the working directory. The
    // error_code form makes a folder that is missing or cannot be read count as none instead of
    // throwing.
    if (folder.is_absolute() && fs::is_directory(folder, ec)) {
        return folder;
    }
    return std::nullopt;
}

// Unset and set-but-empty variables both read as "", so callers need one test for the two.
std::string Getenv(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// The value of XDG_PICTURES_DIR in a user-dirs.dirs file: "$HOME/..." or an absolute path.
std::optional<fs::path> FromUserDirs(const fs::path& file, const std::string& home) {
    std::ifstream in(file);
    std::string line;
    constexpr std::string_view Key = "XDG_PICTURES_DIR=";
    while (std::getline(in, line)) {
        const auto start = line.find_first_not_of(" \t");
        // The key must be the first thing on the line after blanks, which also passes over lines
        // commented out with '#'. The first line that matches decides; later ones are not read.
        if (start == std::string::npos || line.compare(start, Key.size(), Key) != 0) {
            continue;
        }
        std::string value = line.substr(start + Key.size());
        // The size test keeps a lone quote from being taken as both the opening and the closing
        // one, which would make size() - 2 wrap around.
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
            value = value.substr(1, value.size() - 2);
        }
        if (value.rfind("$HOME", 0) == 0) {
            if (home.empty()) {
                return std::nullopt;
            }
            // Drops the five characters of "$HOME" and puts the real folder in front: with home
            // "/home/player", "$HOME/Pictures" becomes "/home/player/Pictures".
            value = home + value.substr(5);
        }
        return fs::path(value);
    }
    return std::nullopt;
}

engine::GameObject& Box(const char* name, engine::GameObject& parent, float y, float width,
                        float height) {
    engine::GameObject& object = engine::CreateObject(name, &parent);
    object.SetLocalPosition({0.0f, y, 0.0f});
    object.SetSize(width, height);
    return object;
}

engine::TextView& Text(engine::GameObject& object, float fontSize, engine::Color color) {
    auto& view = object.AddComponent<engine::TextView>();
    view.SetFontSize(fontSize);
    view.SetColor(color);
    // Text takes no taps, so the label that covers the whole close button does not keep them from
    // the button.
    view.SetRaycastTarget(false);
    return view;
}
}  // namespace

OverlayShareSheet::OverlayShareSheet(fs::path dataFolder) : dataFolder_(std::move(dataFolder)) {}

std::optional<fs::path> OverlayShareSheet::PicturesFolder() {
    const std::string home = Getenv("HOME");
    std::optional<fs::path> folder;
    if (const std::string fromEnv = Getenv("XDG_PICTURES_DIR"); !fromEnv.empty()) {
        folder = fs::path(fromEnv);
    } else {
        const std::string config = Getenv("XDG_CONFIG_HOME");
        const fs::path base = !config.empty() ? fs::path(config)
                              : !home.empty() ? fs::path(home) / ".config"
                                              : fs::path();
        // The base is empty when neither XDG_CONFIG_HOME nor HOME is set; there is then no file to
        // look in, and the result is none.
        if (!base.empty()) {
            folder = FromUserDirs(base / "user-dirs.dirs", home);
        }
    }
    if (!folder) {
        return std::nullopt;
    }
    std::error_code ec;
    // Compares the folders themselves, not their spelling, so a trailing slash or a link to the
    // home folder is recognised too. For a path that does not exist this yields false, and
    // ExistingFolder then turns it down.
    if (!home.empty() && fs::equivalent(*folder, home, ec)) {
        return std::nullopt;
    }
    return ExistingFolder(*folder);
}

fs::path OverlayShareSheet::TargetFolder() const {
    return PicturesFolder().value_or(dataFolder_);
}

fs::path OverlayShareSheet::FreeFileName(const fs::path& folder, std::int64_t utcTicks) {
    // Moves the ticks to the Unix epoch, then cuts them to whole seconds. Two shares within one
    // second therefore get the same stamp, and the numbering below has to tell them apart.
    const std::time_t seconds = static_cast<std::time_t>(
        engine::SaturatingSub(utcTicks, engine::UnixEpochTicks) / engine::TicksPerSecond);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char stamp[32] = {};
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &utc);
    const std::string base = std::string("picquiz-") + stamp;
    fs::path file = folder / (base + ".png");
    std::error_code ec;
    // Counts from 2 because the plain name is the first: with "x.png" and "x-2.png" present, the
    // result is "x-3.png". A check that ends in an error counts as a free name, so the loop stops
    // there.
    for (int n = 2; fs::exists(file, ec); ++n) {
        file = folder / (base + "-" + std::to_string(n) + ".png");
    }
    return file;
}

std::optional<fs::path> OverlayShareSheet::SavePicture() const {
    const fs::path folder = TargetFolder();
    std::error_code ec;
    // Matters for the data folder, which may not exist yet; a pictures folder was found to exist
    // already. The error is tested only after the file name is made, so that the log can name the
    // file in either case.
    fs::create_directories(folder, ec);
    const fs::path file = FreeFileName(folder, engine::Time::UtcNowTicks());
    if (ec || !engine::Application::CaptureScreenshot(file.string())) {
        engine::Debug::Log("[NativeShare] ShareScreenshot : the picture could not be written to '" +
                           file.string() + "'");
        return std::nullopt;
    }
    engine::Debug::Log("[NativeShare] ShareScreenshot : picture saved to '" + file.string() + "'");
    return file;
}

void OverlayShareSheet::ShareScreenshot(const std::string& text, engine::Vec2 popoverAnchor) {
    // The picture is taken before the overlay exists, so it shows the game, not the sheet.
    if (auto* old = overlay_.Get()) {
        old->SetActive(false);
        engine::Destroy(*old);
    }
    const std::optional<fs::path> picture = SavePicture();
    const bool copied = engine::Application::SetClipboardText(text);
    engine::Debug::Log(std::string("[NativeShare] ShareScreenshot : message ") +
                       (copied ? "copied to the clipboard" : "not copied: no clipboard") +
                       ", anchor (" + std::to_string(popoverAnchor.x) + ", " +
                       std::to_string(popoverAnchor.y) + ")");
    // Without a running engine and an active scene there is nothing to show the overlay in. The
    // saved picture and the copied text stand all the same.
    if (engine::Engine::Exists() && engine::Engine::Current().ActiveScene()) {
        ShowOverlay(text, picture, copied);
    }
}

void OverlayShareSheet::ShowOverlay(const std::string& text, const std::optional<fs::path>& picture,
                                    bool copied) {
    using engine::GameObject;
    // On top of the active scene's objects; it goes with the scene.
    GameObject& root = engine::CreateObject(OverlayName);
    root.SetSize(ScreenWidth, ScreenHeight);
    root.AddComponent<engine::ImageView>().SetColor(Backdrop);  // catches the taps behind it
    overlay_ = &root;

    GameObject& panel = Box("panel", root, -0.05f, 5.1f, 7.9f);
    panel.AddComponent<engine::ImageView>().SetSprite(engine::Sprites::Load("ui/panel"));

    GameObject& title = Box("title", root, 3.2f, 4.4f, 0.7f);
    Text(title, 0.44f, Ink).SetBold(true);
    title.AddComponent<LocalizedText>().SetText("Share_title");

    std::vector<std::uint8_t> bytes;
    if (picture) {
        std::ifstream in(*picture, std::ios::binary);
        // The preview is read back from the saved file, so it shows what was really written.
        // Without a picture the bytes stay empty, and when no sprite comes out the frame is left
        // out while the status texts below are still built.
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    if (engine::SpritePtr shot = engine::Sprites::Decode(bytes, "share_picture")) {
        // The frame is 0.1 larger than the picture both ways (1.9 against 1.8, 3.24 against 3.14),
        // which leaves a border of 0.05 on each side.
        GameObject& frame = Box("pictureFrame", root, 1.15f, 1.9f, 3.24f);
        auto& frameView = frame.AddComponent<engine::ImageView>();
        frameView.SetColor(Frame);
        frameView.SetRaycastTarget(false);
        GameObject& thumb = Box("picture", frame, 0.0f, 1.8f, 3.14f);
        auto& thumbView = thumb.AddComponent<engine::ImageView>();
        thumbView.SetSprite(std::move(shot));
        thumbView.SetRaycastTarget(false);
    }

    GameObject& message = Box("message", root, -1.2f, 4.4f, 1.0f);
    Text(message, 0.25f, Ink).SetText(text);

    GameObject& status = Box("pictureStatus", root, -2.1f, 4.4f, 0.7f);
    Text(status, 0.21f, SoftInk);
    if (picture) {
        status.AddComponent<LocalizedText>().SetText("Share_saved", {picture->string()});
    } else {
        status.AddComponent<LocalizedText>().SetText("Share_not_saved");
    }
    GameObject& clipboard = Box("clipboardStatus", root, -2.65f, 4.4f, 0.4f);
    Text(clipboard, 0.21f, SoftInk);
    clipboard.AddComponent<LocalizedText>().SetText(copied ? "Share_copied" : "Share_not_copied");

    GameObject& close = Box(CloseButtonName, root, -3.3f, 2.6f, 0.89f);
    close.AddComponent<engine::ImageView>().SetSprite(engine::Sprites::Load("ui/button"));
    close.AddComponent<ScaleButton>();
    auto& closeButton = close.AddComponent<engine::Button>();
    // Holds a handle by value rather than the root or the sheet: the overlay may have been
    // destroyed by a new share or with its scene, and then there is nothing left to close.
    closeButton.AddListener([overlay = engine::Handle<GameObject>(&root)] {
        if (GameObject* o = overlay.Get()) {
            o->SetActive(false);
            engine::Destroy(*o);
        }
    });
    // The keys are the sheet's while it shows; the back key closes it.
    root.AddComponent<ModalKeys>().SetCloseButton(&closeButton);
    GameObject& label = Box("label", close, 0.03f, 2.6f, 0.89f);
    Text(label, 0.34f, Frame).SetBold(true);
    label.AddComponent<LocalizedText>().SetText("Dialog_close");
}
