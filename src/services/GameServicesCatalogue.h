#pragma once

#include <string>
#include <vector>

// The achievements and leaderboards the game is registered with on the game services: their
// global ids, as a build setting, with the names the services' own views show.
struct GameServicesCatalogue {
    struct Achievement {
        std::string id;
        int steps = 1;  // reports needed to complete it
        std::string title;
        std::string titleRu;
    };
    struct Leaderboard {
        std::string id;
        std::string title;
        std::string titleRu;
    };

    std::vector<Achievement> achievements;
    std::vector<Leaderboard> leaderboards;

    const Achievement* FindAchievement(const std::string& id) const;
    const Leaderboard* FindLeaderboard(const std::string& id) const;

    // The game's own identifiers.
    static GameServicesCatalogue Default();
};
