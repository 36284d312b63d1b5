#pragma once

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Audio.h"
#include "engine/Time.h"

// An audio device that records what is played. Voices last `clipLength` seconds of game time,
// looping ones until stopped; `failPlay` makes Play throw as a broken device would.
class RecordingAudioDevice final : public engine::AudioDevice {
public:
    struct Started {
        std::string clip;
        float volume;
        bool loop;
    };

    engine::AudioClipPtr LoadClip(const std::string& name,
                                  const std::vector<std::uint8_t>& bytes) override {
        return bytes.empty() ? nullptr : std::make_shared<engine::AudioClip>(name, 1.0f, nullptr);
    }
    int Play(const engine::AudioClip& clip, float volume, bool loop) override {
        if (failPlay) {
            throw std::runtime_error("device lost");
        }
        started.push_back({clip.Name(), volume, loop});
        const int id = next_++;
        ends_[id] = loop ? -1.0 : engine::Time::GameTime() + static_cast<double>(clip.Length());
        return id;
    }
    void Stop(int voice) override {
        if (ends_.erase(voice) != 0) {
            ++stops;
        }
    }
    bool IsPlaying(int voice) const override {
        const auto it = ends_.find(voice);
        return it != ends_.end() && (it->second < 0.0 || engine::Time::GameTime() < it->second);
    }
    void SetVolume(int /*voice*/, float /*volume*/) override {}

    std::vector<Started> started;
    int stops = 0;
    bool failPlay = false;

private:
    std::map<int, double> ends_;
    int next_ = 1;
};

// Installs a recording device for the life of a test and hands out the raw pointer.
inline RecordingAudioDevice& InstallRecordingDevice() {
    auto device = std::make_unique<RecordingAudioDevice>();
    RecordingAudioDevice& ref = *device;
    engine::Audio::Install(std::move(device));
    return ref;
}
