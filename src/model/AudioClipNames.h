#pragma once

#include <array>

// Every clip the game plays by name: the scene that loads them and the content check read this
// one list, so a clip cannot be played without being checked.
struct AudioClipNames {
    static constexpr const char* Music = "music_game";
    static constexpr std::array<const char*, 7> Sounds = {
        "sound_click",     "sound_dialog", "sound_put",       "sound_clean",
        "sound_correctly", "sound_draw",   "sound_game_over",
    };
};
