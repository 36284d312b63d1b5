/*
 * Plays effects through a pool of audio sources ordered by use. PlaySound gets a source from
 * GetAudioSource, which moves a free one to the front through OnAudioSourceUsed, then gives it the
 * clip and starts it. Awake fills the pool and must run before the first sound; standard
 * exceptions raised while starting a sound are logged and do not reach the caller.
 */
#include "app/SoundPlayer.h"

#include <exception>
#include <stdexcept>

#include "app/AudioPlayback.h"
#include "data/PrefsHelper.h"
#include "engine/GameObject.h"
#include "engine/Log.h"

void SoundPlayer::Awake() {
    _enabled = PrefsHelper::GetBool(PrefName, true);
    for (int i = 0; i < PoolSize; ++i) {
        _audioSources.emplace_back(&gameObject().AddComponent<engine::AudioSource>());
    }
}

void SoundPlayer::PlaySound(const std::string& soundName, float volume, bool looping) {
    if (!_enabled) {
        return;
    }
    try {
        engine::AudioSource& source = GetAudioSource();
        if (source.IsPlaying()) {
            source.Stop();
        }
        source.SetClip(audio_playback::FindClip(_audioClips, soundName));
        source.SetLoop(looping);
        source.SetVolume(audio_playback::Effective(volume));
        source.Play();
    } catch (const std::exception& e) {
        engine::Debug::Log(std::string("[SoundPlayer] PlaySound : error: ") + e.what());
    }
}

engine::AudioSource& SoundPlayer::GetAudioSource() {
    for (std::size_t i = 0; i < _audioSources.size(); ++i) {
        // A destroyed source throws here, which PlaySound reports.
        if (!_audioSources[i]->IsPlaying()) {
            // The reference is to the source itself, not to its slot, so it stays valid when the
            // next call reorders the handles.
            engine::AudioSource& free = *_audioSources[i];
            OnAudioSourceUsed(i);
            return free;
        }
    }
    if (_audioSources.empty()) {
        throw std::logic_error("The sound player has no audio sources.");
    }
    return *_audioSources.back();
}

void SoundPlayer::OnAudioSourceUsed(std::size_t index) {
    if (index == 0) {
        return;
    }
    // Copied before the erase, which shifts later handles into this slot. Taking index 2 of A B C
    // D E leaves C A B D E, so sources drift to the back as others are taken.
    const auto taken = _audioSources[index];
    _audioSources.erase(_audioSources.begin() + static_cast<std::ptrdiff_t>(index));
    _audioSources.insert(_audioSources.begin(), taken);
}

void SoundPlayer::SetEnabled(bool enabled) {
    _enabled = enabled;
    PrefsHelper::SetBool(PrefName, enabled);
    // Switching on replays nothing, since effects asked for while sound was off are not
    // remembered.
    if (!enabled) {
        StopPlayingSounds();
    }
}

void SoundPlayer::StopPlayingSounds() {
    for (const auto& handle : _audioSources) {
        if (auto* source = handle.Get(); source && source->IsPlaying()) {
            source->Stop();
        }
    }
}
