/*
 * Finds achievements and leaderboards by exact id with a linear search and supplies the built-in
 * set of both.
 */
#include "services/GameServicesCatalogue.h"

#include <algorithm>

// Null for an unknown id. The pointer leads into the vector, so it lasts only as long as the
// catalogue and until the vector is changed.
const GameServicesCatalogue::Achievement* GameServicesCatalogue::FindAchievement(
    const std::string& id) const {
    const auto it = std::find_if(achievements.begin(), achievements.end(),
                                 [&](const Achievement& a) { return a.id == id; });
    return it == achievements.end() ? nullptr : &*it;
}

const GameServicesCatalogue::Leaderboard* GameServicesCatalogue::FindLeaderboard(
    const std::string& id) const {
    const auto it = std::find_if(leaderboards.begin(), leaderboards.end(),
                                 [&](const Leaderboard& l) { return l.id == id; });
    return it == leaderboards.end() ? nullptr : &*it;
}

GameServicesCatalogue GameServicesCatalogue::Default() {
    GameServicesCatalogue catalogue;
    // The values follow the order of the struct's fields: id, steps, English title, Russian title.
    // The 10 therefore means ten reports.
    catalogue.achievements = {
        {"achievement_first_picture", 1, "First picture", "Первая картинка"},
        {"achievement_ten_pictures", 10, "Ten pictures", "Десять картинок"},
        {"achievement_hint_master", 4, "Hint master", "Мастер подсказок"},
        {"achievement_all_pictures", 100, "Every picture", "Все картинки"},
    };
    catalogue.leaderboards = {
        {"leaderboard_pictures_solved", "Pictures solved", "Разгадано картинок"},
    };
    return catalogue;
}
