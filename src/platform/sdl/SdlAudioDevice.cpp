#include "platform/sdl/SdlAudioDevice.h"

#include <SDL.h>

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/Log.h"
#include "platform/sdl/Mixer.h"
#include "platform/sdl/SdlHandles.h"

namespace platform::sdl {
namespace {
constexpr int Frequency = 44100;
constexpr int OutputChannels = 2;
constexpr int ChunkSize = 1024;
constexpr int InitialMixChannels = 16;

// Whether a sound device opens at all, tried with SDL alone: a machine without one need not load
// the mixer and the two dozen codec libraries it brings (about 3.5 MiB resident).
bool DeviceOpens(std::string* error) {
    SDL_AudioSpec wanted{};
    wanted.freq = Frequency;
    wanted.format = MIX_DEFAULT_FORMAT;
    wanted.channels = OutputChannels;
    wanted.samples = ChunkSize;
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
    if (device == 0) {
        if (error) {
            *error = SDL_GetError();
        }
        return false;
    }
    SDL_CloseAudioDevice(device);
    return true;
}

int ToMixVolume(float volume) {
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}
}  // namespace

// What a clip is to this device: its bytes until they are decoded (or for as long as a stream
// reads them), and the mixer's form of it once the mixer is open.
struct SdlAudioDevice::ClipData {
    std::string name;
    std::shared_ptr<const std::vector<std::uint8_t>> bytes;
    bool streamed = false;
    bool failed = false;      // does not decode: stays silent, logged once
    SdlPtr<Mix_Chunk> chunk;  // decoded
    // A streamed clip's whole decode, to loop from memory; tried once.
    SdlPtr<Mix_Chunk> loop;
    bool decoding = false;
    bool loopFailed = false;
    SdlPtr<SDL_RWops> reader;  // the stream's, over `bytes`
    SdlPtr<Mix_Music> music;   // streamed; goes before its reader and bytes
};

// The sound device and the mixer, from their start to their end: undone in one place, whether
// the start failed half way or the device goes.
struct SdlAudioDevice::Session {
    explicit Session(const MixerLibrary& library) : mixer(library), audio(SDL_INIT_AUDIO) {}
    ~Session() {
        if (opened) {
            mixer.HaltMusic();
            mixer.HaltChannel(-1);
            // Closing the device also completes a recording of the disk driver.
            mixer.CloseAudio();
        }
        if (initialized) {
            mixer.Quit();
        }
    }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    const MixerLibrary& mixer;
    SdlSubsystem audio;
    bool initialized = false;
    bool opened = false;
};

SdlAudioDevice::SdlAudioDevice()
    : channelVoices_(static_cast<std::size_t>(InitialMixChannels), 0) {}

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::Deferred() {
    return std::unique_ptr<SdlAudioDevice>(new SdlAudioDevice());
}

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::Open(std::string* error) {
    auto device = Deferred();
    if (!device->Start(error)) {
        return nullptr;
    }
    return device;
}

bool SdlAudioDevice::Start(std::string* error) {
    const std::lock_guard hold(lock_);
    if (tried_) {
        return open_;
    }
    tried_ = true;
    if (!OpenDevice(error)) {
        // Silent for good: the clips never play, and their bytes go. Loops still read as
        // playing, as the silent device's do.
        for (const auto& kept : std::exchange(clips_, {})) {
            if (const auto clip = kept.lock()) {
                clip->bytes.reset();
            }
        }
        return false;
    }
    return true;
}

bool SdlAudioDevice::OpenDevice(std::string* error) {
    // Kept started while the mixer starts, so that SDL's sound driver starts once.
    const SdlSubsystem probe(SDL_INIT_AUDIO);
    if (!probe.Started()) {
        if (error) {
            *error = SDL_GetError();
        }
        return false;
    }
    if (!DeviceOpens(error)) {
        return false;
    }
    mixer_ = Mixer(error);
    if (!mixer_) {
        return false;
    }
    auto session = std::make_unique<Session>(*mixer_);
    if (!session->audio.Started()) {
        if (error) {
            *error = SDL_GetError();
        }
        return false;
    }
    mixer_->Init(MIX_INIT_OGG);
    session->initialized = true;
    if (mixer_->OpenAudio(Frequency, MIX_DEFAULT_FORMAT, OutputChannels, ChunkSize) != 0) {
        if (error) {
            *error = Mix_GetError();
        }
        return false;
    }
    session->opened = true;
    session_ = std::move(session);
    open_ = true;
    Uint16 format = MIX_DEFAULT_FORMAT;
    mixer_->QuerySpec(&frequency_, &format, &outputChannels_);
    bytesPerSample_ = std::max(1, static_cast<int>(SDL_AUDIO_BITSIZE(format)) / 8);
    mixer_->AllocateChannels(InitialMixChannels);
    mixer_->ReserveChannels(LoopChannel + 1);
    // What was asked for while the device was closed: decode the clips, start the loops.
    for (const auto& kept : std::exchange(clips_, {})) {
        if (const auto clip = kept.lock()) {
            Prepare(*clip);
        }
    }
    for (const auto& [voice, loop] : std::exchange(waiting_, {})) {
        if (const auto clip = loop.clip.lock()) {
            PlayNow(clip, voice, loop.volume, true);
        }
    }
    return true;
}

SdlAudioDevice::~SdlAudioDevice() {
    for (std::thread& decoder : decoders_) {
        decoder.join();
    }
}

engine::AudioClipPtr SdlAudioDevice::LoadClip(const std::string& name,
                                              const std::vector<std::uint8_t>& bytes) {
    const std::lock_guard hold(lock_);
    return Keep(name, std::make_shared<const std::vector<std::uint8_t>>(bytes), false);
}

engine::AudioClipPtr SdlAudioDevice::LoadStream(
    const std::string& name, std::shared_ptr<const std::vector<std::uint8_t>> bytes) {
    const std::lock_guard hold(lock_);
    return Keep(name, std::move(bytes), true);
}

engine::AudioClipPtr SdlAudioDevice::Keep(const std::string& name,
                                          std::shared_ptr<const std::vector<std::uint8_t>> bytes,
                                          bool streamed) {
    if (!bytes || bytes->empty() || bytes->size() > static_cast<std::size_t>(INT32_MAX)) {
        return nullptr;
    }
    auto data = std::make_shared<ClipData>();
    data->name = name;
    data->bytes = std::move(bytes);
    data->streamed = streamed;
    float length = 0.0f;  // not known before the mixer has decoded it
    if (open_) {
        if (!Prepare(*data)) {
            return nullptr;
        }
        if (data->chunk) {
            const double bytesPerSecond =
                static_cast<double>(frequency_) * outputChannels_ * bytesPerSample_;
            length = static_cast<float>(static_cast<double>(data->chunk->alen) / bytesPerSecond);
        } else if (data->music) {
            length = static_cast<float>(std::max(0.0, mixer_->MusicDuration(data->music.get())));
        }
    } else if (tried_) {
        data->bytes.reset();  // no device: it never plays
    } else {
        clips_.push_back(data);
    }
    return std::make_shared<engine::AudioClip>(name, length, std::move(data));
}

bool SdlAudioDevice::Prepare(ClipData& clip) {
    const auto size = static_cast<int>(clip.bytes->size());
    // The reader is closed here, not by the mixer: SDL_mixer 2.6 leaks it when the format is
    // unknown, even when asked to close it.
    SdlPtr<SDL_RWops> reader(SDL_RWFromConstMem(clip.bytes->data(), size));
    if (clip.streamed) {
        clip.music.reset(reader ? mixer_->LoadMUS_RW(reader.get(), 0) : nullptr);
        if (clip.music) {
            clip.reader = std::move(reader);
        }
    } else {
        clip.chunk.reset(reader ? mixer_->LoadWAV_RW(reader.get(), 0) : nullptr);
        if (clip.chunk) {
            clip.bytes.reset();  // decoded: the bytes are no longer needed
        }
    }
    if (!clip.chunk && !clip.music) {
        clip.failed = true;
        engine::Debug::Log("[Audio] cannot decode clip " + clip.name + ": " + Mix_GetError());
        return false;
    }
    return true;
}

int SdlAudioDevice::Play(const engine::AudioClip& clip, float volume, bool loop) {
    // The clip is one of this device's: its data is a ClipData it made.
    const auto data = std::static_pointer_cast<ClipData>(clip.Data());
    const std::lock_guard hold(lock_);
    if (!data || data->failed) {
        return -1;
    }
    const int voice = nextVoice_++;
    if (!open_) {
        if (loop) {
            waiting_[voice] = WaitingLoop{data, volume};
        }
        return voice;
    }
    return PlayNow(data, voice, volume, loop);
}

int SdlAudioDevice::PlayNow(const std::shared_ptr<ClipData>& clip, int voice, float volume,
                            bool loop) {
    if (clip->music) {
        StopMusic();
        musicVoice_ = voice;
        if (loop && !clip->loopFailed) {
            pending_ = PendingLoop{clip, voice, volume};
            voiceChannels_[voice] = PendingChannel;
            if (clip->loop) {
                StartLoop(std::exchange(pending_, {}));
            } else if (!clip->decoding) {
                StartDecode(clip);
            }
            return voice;
        }
        if (mixer_->PlayMusic(clip->music.get(), loop ? -1 : 1) != 0) {
            musicVoice_ = 0;
            return -1;
        }
        mixer_->VolumeMusic(ToMixVolume(volume));
        voiceChannels_[voice] = MusicChannel;
        return voice;
    }
    if (!clip->chunk) {
        return -1;
    }
    int channel = mixer_->PlayChannel(-1, clip->chunk.get(), loop ? -1 : 0);
    if (channel < 0) {
        // Every channel is busy: double them and try once more.
        const int count = mixer_->AllocateChannels(-1);
        mixer_->AllocateChannels(std::max(InitialMixChannels, count * 2));
        channel = mixer_->PlayChannel(-1, clip->chunk.get(), loop ? -1 : 0);
    }
    if (channel < 0) {
        return -1;
    }
    mixer_->Volume(channel, ToMixVolume(volume));
    if (static_cast<std::size_t>(channel) >= channelVoices_.size()) {
        channelVoices_.resize(static_cast<std::size_t>(channel) + 1, 0);
    }
    channelVoices_[static_cast<std::size_t>(channel)] = voice;
    voiceChannels_[voice] = channel;
    // Forget voices that have finished, so the map stays as small as what plays.
    for (auto it = voiceChannels_.begin(); it != voiceChannels_.end();) {
        it = ChannelOf(it->first) == -1 ? voiceChannels_.erase(it) : std::next(it);
    }
    return voice;
}

void SdlAudioDevice::StopMusic() {
    const int channel = ChannelOf(musicVoice_);
    if (channel == MusicChannel) {
        mixer_->HaltMusic();
    } else if (channel == LoopChannel) {
        mixer_->HaltChannel(LoopChannel);
    }
    pending_ = {};
    voiceChannels_.erase(musicVoice_);
    musicVoice_ = 0;
}

void SdlAudioDevice::StartLoop(const PendingLoop& loop) {
    const ClipData& clip = *loop.clip;
    if (clip.loop && mixer_->PlayChannel(LoopChannel, clip.loop.get(), -1) == LoopChannel) {
        mixer_->Volume(LoopChannel, ToMixVolume(loop.volume));
        channelVoices_[static_cast<std::size_t>(LoopChannel)] = loop.voice;
        voiceChannels_[loop.voice] = LoopChannel;
    } else if (mixer_->PlayMusic(clip.music.get(), -1) == 0) {
        mixer_->VolumeMusic(ToMixVolume(loop.volume));
        voiceChannels_[loop.voice] = MusicChannel;
    } else {
        voiceChannels_.erase(loop.voice);
        musicVoice_ = 0;
    }
}

void SdlAudioDevice::StartDecode(const std::shared_ptr<ClipData>& clip) {
    clip->decoding = true;
    decoders_.emplace_back([this, clip = std::shared_ptr<ClipData>(clip)]() mutable {
        // The music waits for it, not the sounds or the frames.
        SDL_SetThreadPriority(SDL_THREAD_PRIORITY_LOW);
        const auto size = static_cast<int>(clip->bytes->size());
        SdlPtr<SDL_RWops> reader(SDL_RWFromConstMem(clip->bytes->data(), size));
        Mix_Chunk* whole = reader ? mixer_->LoadWAV_RW(reader.get(), 0) : nullptr;
        const std::lock_guard hold(lock_);
        clip->decoding = false;
        clip->loop.reset(whole);
        clip->loopFailed = whole == nullptr;
        if (pending_.clip == clip) {
            StartLoop(std::exchange(pending_, {}));
        }
        clip.reset();  // a clip let go of meanwhile goes here, under the lock
    });
}

int SdlAudioDevice::ChannelOf(int voice) const {
    const auto it = voiceChannels_.find(voice);
    if (it == voiceChannels_.end()) {
        return -1;
    }
    const int channel = it->second;
    if (channel == MusicChannel) {
        return musicVoice_ == voice && mixer_->PlayingMusic() != 0 ? MusicChannel : -1;
    }
    if (channel == PendingChannel) {
        return musicVoice_ == voice && pending_.voice == voice ? PendingChannel : -1;
    }
    if (static_cast<std::size_t>(channel) >= channelVoices_.size() ||
        channelVoices_[static_cast<std::size_t>(channel)] != voice ||
        mixer_->Playing(channel) == 0) {
        return -1;
    }
    return channel;
}

void SdlAudioDevice::Stop(int voice) {
    const std::lock_guard hold(lock_);
    waiting_.erase(voice);
    if (voice != 0 && voice == musicVoice_) {
        StopMusic();
        return;
    }
    const int channel = ChannelOf(voice);
    if (channel >= 0) {
        mixer_->HaltChannel(channel);
    }
    voiceChannels_.erase(voice);
}

bool SdlAudioDevice::IsPlaying(int voice) const {
    const std::lock_guard hold(lock_);
    if (!open_) {
        return waiting_.count(voice) != 0;
    }
    return ChannelOf(voice) != -1;
}

void SdlAudioDevice::SetVolume(int voice, float volume) {
    const std::lock_guard hold(lock_);
    if (const auto it = waiting_.find(voice); it != waiting_.end()) {
        it->second.volume = volume;
        return;
    }
    const int channel = ChannelOf(voice);
    if (channel == MusicChannel) {
        mixer_->VolumeMusic(ToMixVolume(volume));
    } else if (channel == PendingChannel) {
        pending_.volume = volume;
    } else if (channel >= 0) {
        mixer_->Volume(channel, ToMixVolume(volume));
    }
}

SdlAudioDevice& InstallDeferredAudio() {
    auto device = SdlAudioDevice::Deferred();
    SdlAudioDevice& ref = *device;
    engine::Audio::Install(std::move(device));
    return ref;
}

bool StartAudio(SdlAudioDevice& device) {
    std::string error;
    if (!device.Start(&error)) {
        engine::Debug::Log("[Audio] no sound device, playing silently: " + error);
        return false;
    }
    return true;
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
