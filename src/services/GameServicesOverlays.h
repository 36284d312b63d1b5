#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Object.h"

// The game services' own views, drawn above every scene: engine objects under the overlay host
// (the persistent service holder), so they outlive scene loads. Their texts are the views' own,
// in the language the game speaks now (its text table's), so a player who switched the game's
// language reads them in it.
namespace game_services_overlays {

constexpr float BannerSeconds = 2.5f;

// Whether the game speaks Russian now (the views speak English otherwise).
bool SpeaksRussian();

// A platform text in the game's language: "signed_in" ({0}: the player), "achievements",
// "all_time", "no_scores", "player" ({0}: the player).
std::string Text(const std::string& key, const std::string& argument = {});

// A banner of Text(key, argument) along the top edge of the screen for BannerSeconds, above
// the dialogs' badges and panels so that it hides nothing of them; it follows a switch of the
// game's language while it shows, and replaces a banner still showing.
void ShowBanner(const std::string& key, const std::string& argument = {});

struct Row {
    std::string label;
    std::string value;
};

// A modal sheet with a title, a subtitle, rows and a close button; `onClose` runs once the
// player has closed it (the sheet is gone by then).
engine::Handle<engine::GameObject> ShowSheet(const std::string& title, const std::string& subtitle,
                                             const std::vector<Row>& rows,
                                             std::function<void()> onClose);

}  // namespace game_services_overlays
