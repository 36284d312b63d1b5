#include "platform/sdl/SdlAudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/Log.h"

namespace platform::sdl {
namespace {
constexpr int Frequency = 44100;
constexpr int OutputChannels = 2;
constexpr int ChunkSize = 1024;
constexpr int InitialMixChannels = 16;

int ToMixVolume(float volume) {
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}
}  // namespace

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::Open(std::string* error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        if (error) {
            *error = SDL_GetError();
        }
        return nullptr;
    }
    Mix_Init(MIX_INIT_OGG);
    if (Mix_OpenAudio(Frequency, MIX_DEFAULT_FORMAT, OutputChannels, ChunkSize) != 0) {
        if (error) {
            *error = Mix_GetError();
        }
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    int frequency = Frequency;
    Uint16 format = MIX_DEFAULT_FORMAT;
    int channels = OutputChannels;
    Mix_QuerySpec(&frequency, &format, &channels);
    Mix_AllocateChannels(InitialMixChannels);
    const int bytesPerSample = std::max(1, static_cast<int>(SDL_AUDIO_BITSIZE(format)) / 8);
    return std::unique_ptr<SdlAudioDevice>(new SdlAudioDevice(frequency, channels, bytesPerSample));
}

SdlAudioDevice::SdlAudioDevice(int frequency, int channels, int bytesPerSample)
    : frequency_(frequency),
      outputChannels_(channels),
      bytesPerSample_(bytesPerSample),
      channelVoices_(static_cast<std::size_t>(InitialMixChannels), 0) {}

SdlAudioDevice::~SdlAudioDevice() {
    Mix_HaltChannel(-1);
    // Closing the device also completes a recording of the disk driver.
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

engine::AudioClipPtr SdlAudioDevice::LoadClip(const std::string& name,
                                              const std::vector<std::uint8_t>& bytes) {
    if (bytes.empty() || bytes.size() > static_cast<std::size_t>(INT32_MAX)) {
        return nullptr;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    // Closed here: SDL_mixer 2.6 leaks it when the format is unknown, even when asked to close.
    Mix_Chunk* chunk = rw ? Mix_LoadWAV_RW(rw, 0) : nullptr;
    if (rw) {
        SDL_RWclose(rw);
    }
    if (!chunk) {
        engine::Debug::Log("[Audio] cannot decode clip " + name + ": " + Mix_GetError());
        return nullptr;
    }
    const double bytesPerSecond =
        static_cast<double>(frequency_) * outputChannels_ * bytesPerSample_;
    const auto length = static_cast<float>(static_cast<double>(chunk->alen) / bytesPerSecond);
    return std::make_shared<engine::AudioClip>(name, length,
                                               std::shared_ptr<void>(chunk, [](void* data) {
                                                   Mix_FreeChunk(static_cast<Mix_Chunk*>(data));
                                               }));
}

int SdlAudioDevice::Play(const engine::AudioClip& clip, float volume, bool loop) {
    auto* chunk = static_cast<Mix_Chunk*>(clip.Data().get());
    if (!chunk) {
        return -1;
    }
    int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (channel < 0) {
        // Every channel is busy: double them and try once more.
        const int count = Mix_AllocateChannels(-1);
        Mix_AllocateChannels(std::max(InitialMixChannels, count * 2));
        channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    }
    if (channel < 0) {
        return -1;
    }
    Mix_Volume(channel, ToMixVolume(volume));
    const int voice = nextVoice_++;
    if (static_cast<std::size_t>(channel) >= channelVoices_.size()) {
        channelVoices_.resize(static_cast<std::size_t>(channel) + 1, 0);
    }
    channelVoices_[static_cast<std::size_t>(channel)] = voice;
    voiceChannels_[voice] = channel;
    // Forget voices that have finished, so the map stays as small as what plays.
    for (auto it = voiceChannels_.begin(); it != voiceChannels_.end();) {
        it = ChannelOf(it->first) < 0 ? voiceChannels_.erase(it) : std::next(it);
    }
    return voice;
}

int SdlAudioDevice::ChannelOf(int voice) const {
    const auto it = voiceChannels_.find(voice);
    if (it == voiceChannels_.end()) {
        return -1;
    }
    const int channel = it->second;
    if (static_cast<std::size_t>(channel) >= channelVoices_.size() ||
        channelVoices_[static_cast<std::size_t>(channel)] != voice || Mix_Playing(channel) == 0) {
        return -1;
    }
    return channel;
}

void SdlAudioDevice::Stop(int voice) {
    if (const int channel = ChannelOf(voice); channel >= 0) {
        Mix_HaltChannel(channel);
    }
    voiceChannels_.erase(voice);
}

bool SdlAudioDevice::IsPlaying(int voice) const {
    return ChannelOf(voice) >= 0;
}

void SdlAudioDevice::SetVolume(int voice, float volume) {
    if (const int channel = ChannelOf(voice); channel >= 0) {
        Mix_Volume(channel, ToMixVolume(volume));
    }
}

bool InstallAudio() {
    std::string error;
    auto device = SdlAudioDevice::Open(&error);
    if (!device) {
        engine::Debug::Log("[Audio] no sound device, playing silently: " + error);
        return false;
    }
    engine::Audio::Install(std::move(device));
    return true;
}

}  // namespace platform::sdl
