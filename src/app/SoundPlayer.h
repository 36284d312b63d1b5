#pragma once

#include <string>
#include <vector>

#include "engine/Audio.h"
#include "engine/Component.h"
#include "engine/Object.h"

// Plays short effects through a fixed pool of five sources; the player can switch sound off.
class SoundPlayer : public engine::Component {
public:
    static constexpr const char* PrefName = "sound_enabled";
    static constexpr int PoolSize = 5;

    // The effects; an effect is found by its clip name.
    void SetAudioClips(std::vector<engine::AudioClipPtr> clips) { _audioClips = std::move(clips); }

    void PlaySound(const std::string& soundName, float volume) {
        PlaySound(soundName, volume, false);
    }
    // Plays at twice `volume` (at most 1) on a free source, or cuts off the one at the back of
    // the pool when all play.
    void PlaySound(const std::string& soundName, float volume, bool looping);
    // Stores the choice; off also stops every effect.
    void SetEnabled(bool enabled);
    bool IsEnabled() const { return _enabled; }
    void StopPlayingSounds();

    // The pool, most recently taken free source first.
    const std::vector<engine::Handle<engine::AudioSource>>& Sources() const {
        return _audioSources;
    }

protected:
    void Awake() override;

private:
    engine::AudioSource& GetAudioSource();
    void OnAudioSourceUsed(std::size_t index);

    std::vector<engine::AudioClipPtr> _audioClips;
    bool _enabled = true;
    std::vector<engine::Handle<engine::AudioSource>> _audioSources;
};
