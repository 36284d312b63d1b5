#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"

namespace engine {

// A loaded sound. The device keeps its own form of it in `data` (decoded samples, a stream).
class AudioClip {
public:
    AudioClip(std::string name, float lengthSeconds, std::shared_ptr<void> data)
        : name_(std::move(name)), length_(lengthSeconds), data_(std::move(data)) {}
    const std::string& Name() const { return name_; }
    float Length() const { return length_; }
    const std::shared_ptr<void>& Data() const { return data_; }

private:
    std::string name_;
    float length_;
    std::shared_ptr<void> data_;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

// How a clip is loaded: decoded whole once (short sounds, which must start at once), or read
// and decoded while it plays (music: minutes of samples would cost time and memory up front).
enum class AudioLoad { Decoded, Streamed };

// What the platform plays sound with. A voice is one playing clip; ids are never reused.
class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    // None when the bytes are not a sound this device can decode.
    virtual AudioClipPtr LoadClip(const std::string& name,
                                  const std::vector<std::uint8_t>& bytes) = 0;
    // A clip read as it plays; the device keeps the bytes. A device that cannot stream decodes.
    virtual AudioClipPtr LoadStream(const std::string& name,
                                    std::shared_ptr<const std::vector<std::uint8_t>> bytes) {
        return bytes ? LoadClip(name, *bytes) : nullptr;
    }
    // The streamed clip of the resource `path` ("audio/music_game"): its bytes read now and
    // handed to LoadStream, unless the device streams from where the resources live (the web
    // page's server) and need not hold them all first. None when there is no such resource.
    virtual AudioClipPtr OpenStream(const std::string& name, const std::string& path);
    // The voice id, or -1 when the clip could not start. May throw when the device fails.
    virtual int Play(const AudioClip& clip, float volume, bool loop) = 0;
    virtual void Stop(int voice) = 0;
    virtual bool IsPlaying(int voice) const = 0;
    virtual void SetVolume(int voice, float volume) = 0;
};

// The current context's sound device and its clips.
class Audio {
public:
    static AudioDevice& Device();
    static void Install(std::unique_ptr<AudioDevice> device);
    // The clip "audio/<name>" of the resources, loaded once; none when missing or undecodable.
    static AudioClipPtr LoadClip(std::string_view name, AudioLoad load = AudioLoad::Decoded);
    static void ClearCache();
};

// Plays one clip at a time on the object.
class AudioSource : public Component {
public:
    const AudioClipPtr& Clip() const { return clip_; }
    void SetClip(AudioClipPtr clip) { clip_ = std::move(clip); }
    float Volume() const { return volume_; }
    void SetVolume(float volume);
    bool Loop() const { return loop_; }
    void SetLoop(bool loop) { loop_ = loop; }

    // Starts the clip from its beginning (stopping what this source played).
    void Play();
    void Stop();
    bool IsPlaying() const;

protected:
    void OnDisable() override { Stop(); }

private:
    AudioClipPtr clip_;
    float volume_ = 1.0f;
    bool loop_ = false;
    int voice_ = -1;
};

}  // namespace engine
