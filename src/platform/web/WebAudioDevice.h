#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Audio.h"

namespace platform::web {

// Plays clips through WebAudio. Short clips are decoded by the browser (decodeAudioData, which
// answers later: a sound asked for before its clip is decoded starts once it is); streamed
// clips (music) play from the page's server through a media element, so they are never held
// whole and need not arrive before the menu. Browsers start sound only after the player's
// first tap: until then looping voices are remembered and start with it, and one-shot sounds
// are not heard, as with the desktop's device before its sound device opens.
class WebAudioDevice final : public engine::AudioDevice {
public:
    WebAudioDevice();
    ~WebAudioDevice() override;
    WebAudioDevice(const WebAudioDevice&) = delete;
    WebAudioDevice& operator=(const WebAudioDevice&) = delete;

    engine::AudioClipPtr LoadClip(const std::string& name,
                                  const std::vector<std::uint8_t>& bytes) override;
    // From the page's server: resources/<path>.<its extension>, as the page's file list has it.
    engine::AudioClipPtr OpenStream(const std::string& name, const std::string& path) override;
    int Play(const engine::AudioClip& clip, float volume, bool loop) override;
    void Stop(int voice) override;
    bool IsPlaying(int voice) const override;
    void SetVolume(int voice, float volume) override;

private:
    int nextVoice_ = 1;
};

// Makes a WebAudioDevice the engine's.
void InstallAudio();

}  // namespace platform::web
