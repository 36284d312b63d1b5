/*
 * Keeps one audio source for looping background music and remembers the last requested track with
 * its volume. PlayMusic tries to start a track and, even if that fails with a logged error,
 * records the request; SetEnabled replays that record when music is switched on. Awake creates the
 * source and reads the stored choice, so it has to run first.
 */
#include "app/MusicPlayer.h"

#include <exception>

#include "app/AudioPlayback.h"
#include "data/PrefsHelper.h"
#include "engine/GameObject.h"
#include "engine/Log.h"

void MusicPlayer::Awake() {
    _enabled = PrefsHelper::GetBool(PrefName, true);
    _audioSource = &gameObject().AddComponent<engine::AudioSource>();
}

void MusicPlayer::PlayMusic(const std::string& musicName, float volume) {
    try {
        StartTrack(musicName, volume);
    } catch (const std::exception& e) {
        engine::Debug::Log(std::string("[MusicPlayer] PlayMusic : error: ") + e.what());
    }
    // Recorded only after StartTrack, which compares the new name with the old one. Recording it
    // first would make the track now playing look like the requested one, and the change would be
    // skipped.
    _currentMusicName = musicName;
    _currentVolume = volume;
}

void MusicPlayer::StartTrack(const std::string& musicName, float volume) {
    if (!_enabled) {
        return;
    }
    engine::AudioSource& source = *_audioSource;
    if (_currentMusicName == musicName && source.IsPlaying()) {
        return;
    }
    if (source.IsPlaying()) {
        source.Stop();
    }
    source.SetClip(audio_playback::FindClip(_audioClips, musicName));
    source.SetLoop(true);
    source.SetVolume(audio_playback::Effective(volume));
    source.Play();
}

void MusicPlayer::StopMusic() {
    if (auto* source = _audioSource.Get(); source && source->IsPlaying()) {
        source->Stop();
    }
}

void MusicPlayer::SetEnabled(bool enabled) {
    // Set before PlayMusic, since StartTrack returns at once while music is off.
    _enabled = enabled;
    PrefsHelper::SetBool(PrefName, enabled);
    if (enabled && _currentMusicName) {
        PlayMusic(*_currentMusicName, _currentVolume);
    } else {
        StopMusic();
    }
}
