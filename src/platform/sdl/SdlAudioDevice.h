#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/Audio.h"

namespace platform::sdl {

struct MixerLibrary;

// Plays clips with SDL_mixer: a decoded clip on one mixer channel while it plays, a streamed
// clip (music) on the mixer's music stream, one at a time. Voice ids are never reused; a channel
// or the stream taken over by a newer voice no longer answers for the old id.
//
// Music that loops is decoded once, whole, on a thread of its own, and then loops from memory
// on a channel kept for it (about 10 MiB a minute of music): streaming would decode the track
// again at every pass, which is most of what a still screen costs with the music on. It starts
// once decoded (a fraction of a second the first time); the sounds keep the mixer's short
// buffer and start at once. A track that does not decode whole streams as before.
//
// The device can start after it is installed, so that opening the sound device (which may take
// a while, or fail after a wait) stays off the way to the first frame: until Start, clips are
// kept as bytes, looping voices are remembered and nothing sounds; Start opens the mixer,
// decodes the clips and starts the loops that still play. One-shot sounds asked for before
// then are not heard.
class SdlAudioDevice final : public engine::AudioDevice {
public:
    // A device that plays nothing until Start.
    static std::unique_ptr<SdlAudioDevice> Deferred();
    // A device started now (44.1 kHz stereo); none when no sound device opens, with SDL's reason.
    static std::unique_ptr<SdlAudioDevice> Open(std::string* error = nullptr);
    ~SdlAudioDevice() override;
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    // Opens the sound device and the mixer; false, with SDL's reason, when none opens: the
    // device then stays silent for good. Once only; later calls say what the first one did.
    bool Start(std::string* error = nullptr);
    bool Started() const { return open_; }

    engine::AudioClipPtr LoadClip(const std::string& name,
                                  const std::vector<std::uint8_t>& bytes) override;
    engine::AudioClipPtr LoadStream(
        const std::string& name, std::shared_ptr<const std::vector<std::uint8_t>> bytes) override;
    int Play(const engine::AudioClip& clip, float volume, bool loop) override;
    void Stop(int voice) override;
    bool IsPlaying(int voice) const override;
    void SetVolume(int voice, float volume) override;

private:
    struct ClipData;
    struct Session;
    struct WaitingLoop {
        std::weak_ptr<ClipData> clip;
        float volume = 1.0f;
    };
    static constexpr int MusicChannel = -2;    // the music stream
    static constexpr int PendingChannel = -3;  // a music loop waiting for its decode
    static constexpr int LoopChannel = 0;      // kept for the decoded music loop
    struct PendingLoop {
        std::shared_ptr<ClipData> clip;
        int voice = 0;
        float volume = 1.0f;
    };

    SdlAudioDevice();
    // Opens the sound device and the mixer: Start's work.
    bool OpenDevice(std::string* error);
    engine::AudioClipPtr Keep(const std::string& name,
                              std::shared_ptr<const std::vector<std::uint8_t>> bytes,
                              bool streamed);
    // Decodes or opens the stream of a clip, once the mixer is open; false when it cannot.
    bool Prepare(ClipData& clip);
    int PlayNow(const std::shared_ptr<ClipData>& clip, int voice, float volume, bool loop);
    // Music: silences the voice that has the music now (stream, loop or waiting for either).
    void StopMusic();
    // Plays the waiting loop, decoded or (when it did not decode) streamed.
    void StartLoop(const PendingLoop& loop);
    // Decodes the clip whole on the decoder thread; the waiting loop starts when it is done.
    void StartDecode(const std::shared_ptr<ClipData>& clip);
    // The channel still playing this voice (MusicChannel for the stream), or -1.
    int ChannelOf(int voice) const;

    const MixerLibrary* mixer_ = nullptr;  // loaded by Start
    std::unique_ptr<Session> session_;     // once Start succeeded
    bool open_ = false;
    bool tried_ = false;
    int frequency_ = 44100;
    int outputChannels_ = 2;
    int bytesPerSample_ = 2;
    int nextVoice_ = 1;
    std::vector<std::weak_ptr<ClipData>> clips_;  // made before Start, prepared by it
    std::map<int, WaitingLoop> waiting_;          // looping voices asked for before Start
    std::map<int, int> voiceChannels_;            // voice id -> mixer channel
    std::vector<int> channelVoices_;              // mixer channel -> the voice that last started
    int musicVoice_ = 0;                          // the voice that has the music
    PendingLoop pending_;                         // a music loop waiting for its decode
    // The decoder thread and this device's callers take turns through it.
    mutable std::mutex lock_;
    std::vector<std::thread> decoders_;  // one a track; joined before the rest goes
};

// A device that starts later (see SdlAudioDevice), made the engine's. Returns it, to start.
SdlAudioDevice& InstallDeferredAudio();
// Starts it; when no sound device opens, logs one line and the game plays on silently.
// Returns whether sound plays.
bool StartAudio(SdlAudioDevice& device);
// Opens the sound device now and makes it the engine's; when none opens, logs one line and
// keeps the silent device. Returns whether sound plays.
bool InstallAudio();

}  // namespace platform::sdl
