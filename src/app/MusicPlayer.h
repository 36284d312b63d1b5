#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/Audio.h"
#include "engine/Component.h"
#include "engine/Object.h"

// Plays one looping background track at a time; the player can switch music off.
class MusicPlayer : public engine::Component {
public:
    static constexpr const char* PrefName = "music_enabled";

    // The tracks; a track is found by its clip name.
    void SetAudioClips(std::vector<engine::AudioClipPtr> clips) { _audioClips = std::move(clips); }

    // Starts the named track, looping, at twice `volume` (at most 1). The track already playing
    // goes on untouched. Remembered even while music is off, so it starts when music comes on.
    void PlayMusic(const std::string& musicName, float volume);
    void StopMusic();
    // Stores the choice; on: plays the remembered track again, off: stops.
    void SetEnabled(bool enabled);
    bool IsEnabled() const { return _enabled; }

    engine::AudioSource* Source() const { return _audioSource.Get(); }
    const std::optional<std::string>& CurrentMusicName() const { return _currentMusicName; }

protected:
    void Awake() override;

private:
    void StartTrack(const std::string& musicName, float volume);

    std::vector<engine::AudioClipPtr> _audioClips;
    bool _enabled = true;
    engine::Handle<engine::AudioSource> _audioSource;
    std::optional<std::string> _currentMusicName;
    float _currentVolume = 0.0f;
};
