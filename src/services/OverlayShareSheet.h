#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "engine/GameObject.h"
#include "engine/Object.h"
#include "services/IShareSheet.h"

// The desktop's share sheet. It saves the screenshot as a PNG in the player's pictures folder
// (else the game's data folder), copies the message to the clipboard and shows an overlay with
// the picture, the message and where the file went, or that it could not be written.
class OverlayShareSheet final : public IShareSheet {
public:
    static constexpr const char* OverlayName = "ShareOverlay";
    static constexpr const char* CloseButtonName = "shareCloseButton";

    explicit OverlayShareSheet(std::filesystem::path dataFolder);

    void ShareScreenshot(const std::string& text, engine::Vec2 popoverAnchor) override;

    // The folder a picture goes to: the pictures folder when it exists, else the data folder.
    std::filesystem::path TargetFolder() const;
    // XDG_PICTURES_DIR from the environment, else from user-dirs.dirs in the XDG configuration
    // folder. None when neither names an existing folder other than the home folder itself
    // (which is how that file turns a folder off).
    static std::optional<std::filesystem::path> PicturesFolder();
    // "picquiz-YYYYMMDD-HHMMSS.png" for a UTC time in ticks, with "-2", "-3", ... before the
    // extension while a file of that name exists in `folder`.
    static std::filesystem::path FreeFileName(const std::filesystem::path& folder,
                                              std::int64_t utcTicks);

private:
    // The file written, or none when the picture could not be written.
    std::optional<std::filesystem::path> SavePicture() const;
    void ShowOverlay(const std::string& text, const std::optional<std::filesystem::path>& picture,
                     bool copied);

    std::filesystem::path dataFolder_;
    engine::Handle<engine::GameObject> overlay_;
};
