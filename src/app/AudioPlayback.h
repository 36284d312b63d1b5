#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "engine/Audio.h"

// What both players share: the clips are authored quiet, so every request plays at twice the
// asked volume, within the range a source takes.
namespace audio_playback {

inline float Effective(float asked) {
    return std::clamp(2.0f * asked, 0.0f, 1.0f);
}

// The first clip with exactly this name, or none.
inline engine::AudioClipPtr FindClip(const std::vector<engine::AudioClipPtr>& clips,
                                     const std::string& name) {
    const auto it = std::find_if(clips.begin(), clips.end(), [&](const engine::AudioClipPtr& c) {
        return c && c->Name() == name;
    });
    return it == clips.end() ? nullptr : *it;
}

}  // namespace audio_playback
