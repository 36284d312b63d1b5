#pragma once

#include <map>
#include <memory>
#include <vector>

#include "engine/Audio.h"

namespace platform::sdl {

// Plays clips with SDL_mixer: a voice is one mixer channel while it plays that clip. Voice ids
// are never reused; a channel taken over by a newer voice no longer answers for the old id.
class SdlAudioDevice final : public engine::AudioDevice {
public:
    // Opens the mixer (44.1 kHz stereo); none when no sound device opens, with SDL's reason.
    static std::unique_ptr<SdlAudioDevice> Open(std::string* error = nullptr);
    ~SdlAudioDevice() override;
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    engine::AudioClipPtr LoadClip(const std::string& name,
                                  const std::vector<std::uint8_t>& bytes) override;
    int Play(const engine::AudioClip& clip, float volume, bool loop) override;
    void Stop(int voice) override;
    bool IsPlaying(int voice) const override;
    void SetVolume(int voice, float volume) override;

private:
    SdlAudioDevice(int frequency, int channels, int bytesPerSample);
    // The channel still playing this voice, or -1.
    int ChannelOf(int voice) const;

    int frequency_;
    int outputChannels_;
    int bytesPerSample_;
    int nextVoice_ = 1;
    std::map<int, int> voiceChannels_;  // voice id -> mixer channel
    std::vector<int> channelVoices_;    // mixer channel -> the voice that last started on it
};

// Opens the sound device and makes it the engine's; when none opens, logs one line and keeps
// the silent device. Returns whether sound plays.
bool InstallAudio();

}  // namespace platform::sdl
