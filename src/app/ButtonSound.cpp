/*
 * Plays a quiet click on press, not release; without a sound player nothing happens.
 */
#include "app/ButtonSound.h"

#include "app/SoundPlayer.h"
#include "app/StaticContainer.h"

void ButtonSound::OnPointerDown(const engine::PointerEventData& /*data*/) {
    if (SoundPlayer* player = StaticContainer::SoundPlayer()) {
        player->PlaySound("sound_click", 0.1f);
    }
}
