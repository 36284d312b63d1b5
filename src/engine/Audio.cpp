/*
 * Loads clips through an exchangeable audio device, caches them, and lets each AudioSource control
 * one voice on that device. The device and the cache belong to the current Context's AudioState,
 * which starts with a silent device so that playback code also runs without sound hardware. A clip
 * is made by the device in use, so the cache is emptied whenever the device changes.
 */
#include "engine/Audio.h"

#include <map>

#include "engine/Context.h"
#include "engine/ContextParts.h"
#include "engine/Resources.h"
#include "engine/Time.h"

namespace engine {
namespace {
// Plays nothing: voices last for their clip's length in game time, looping ones until stopped.
class SilentAudioDevice final : public AudioDevice {
public:
    AudioClipPtr LoadClip(const std::string& name,
                          const std::vector<std::uint8_t>& bytes) override {
        return bytes.empty() ? nullptr : std::make_shared<AudioClip>(name, 1.0f, nullptr);
    }
    int Play(const AudioClip& clip, float /*volume*/, bool loop) override {
        const int id = next_++;
        // Holds the game time at which the voice ends, or -1 for a loop. A clip of length 2
        // started at 10 holds 12, and at exactly 12 it no longer plays.
        voices_[id] = loop ? -1.0 : Time::GameTime() + static_cast<double>(clip.Length());
        return id;
    }
    // Stopping an unknown or already stopped voice erases nothing.
    void Stop(int voice) override { voices_.erase(voice); }
    bool IsPlaying(int voice) const override {
        const auto it = voices_.find(voice);
        return it != voices_.end() && (it->second < 0.0 || Time::GameTime() < it->second);
    }
    void SetVolume(int /*voice*/, float /*volume*/) override {}

private:
    std::map<int, double> voices_;
    int next_ = 1;
};

AudioState& State() {
    return Context::Current().Parts().audio;
}
std::unique_ptr<AudioDevice>& Installed() {
    return State().device;
}
std::map<std::string, AudioClipPtr, std::less<>>& Cache() {
    return State().cache;
}
}  // namespace

AudioState::AudioState() : device(std::make_unique<SilentAudioDevice>()) {}

AudioState::~AudioState() {
    // The clips first: a device that records (the disk driver) completes its file on closing,
    // after the last clip is gone.
    cache.clear();
    device.reset();
}

// This default reads the whole file into memory and gives LoadStream shared ownership of the
// bytes, so they can live as long as the stream needs them. A file that cannot be loaded gives
// null.
AudioClipPtr AudioDevice::OpenStream(const std::string& name, const std::string& path) {
    auto bytes = Resources::LoadBytes(path);
    return bytes ? LoadStream(name,
                              std::make_shared<const std::vector<std::uint8_t>>(std::move(*bytes)))
                 : nullptr;
}

AudioDevice& Audio::Device() {
    return *Installed();
}

void Audio::Install(std::unique_ptr<AudioDevice> device) {
    // The old device's clips are released while that device still exists.
    Cache().clear();
    // Null brings back the silent device, so Device() can dereference without a check.
    Installed() = device ? std::move(device) : std::make_unique<SilentAudioDevice>();
}

AudioClipPtr Audio::LoadClip(std::string_view name, AudioLoad load) {
    auto& cache = Cache();
    // A streamed clip and a decoded one of the same file are different clips.
    std::string key(name);
    if (load == AudioLoad::Streamed) {
        // "theme.ogg" is cached under that name when decoded and as "theme.ogg#stream" when
        // streamed; the path and the clip's own name stay without the suffix.
        key += "#stream";
    }
    if (const auto it = cache.find(key); it != cache.end()) {
        return it->second;
    }
    AudioClipPtr clip;
    const std::string path = "audio/" + std::string(name);
    if (load == AudioLoad::Streamed) {
        clip = Device().OpenStream(std::string(name), path);
    } else if (auto bytes = Resources::LoadBytes(path)) {
        clip = Device().LoadClip(std::string(name), *bytes);
    }
    // Failures are not cached, so a later call tries the file again.
    if (clip) {
        cache.emplace(std::move(key), clip);
    }
    return clip;
}

void Audio::ClearCache() {
    Cache().clear();
}

void AudioSource::SetVolume(float volume) {
    // Kept for the next Play as well as applied to a current voice.
    volume_ = volume;
    if (voice_ >= 0) {
        Audio::Device().SetVolume(voice_, volume);
    }
}

void AudioSource::Play() {
    // Stopping first keeps a source to one voice: playing again restarts the sound instead of
    // layering it. Without a clip, Play only stops.
    Stop();
    if (clip_) {
        voice_ = Audio::Device().Play(*clip_, volume_, loop_);
    }
}

void AudioSource::Stop() {
    if (voice_ >= 0) {
        Audio::Device().Stop(voice_);
        // -1 means no voice, which makes a second Stop harmless and keeps SetVolume from
        // addressing the stopped one.
        voice_ = -1;
    }
}

bool AudioSource::IsPlaying() const {
    return voice_ >= 0 && Audio::Device().IsPlaying(voice_);
}

}  // namespace engine
