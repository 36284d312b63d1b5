/*
 * Requests one track on start, and does nothing without a music player.
 */
#include "scenes/PlaceholderMusic.h"

#include "app/MusicPlayer.h"
#include "app/StaticContainer.h"

void PlaceholderMusic::Start() {
    if (MusicPlayer* music = StaticContainer::MusicPlayer()) {
        music->PlayMusic("music_game", 0.1f);
    }
}
