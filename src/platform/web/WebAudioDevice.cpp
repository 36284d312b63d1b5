/*
 * Plays engine clips through a WebAudio context that lives in the page, with C++ holding only
 * numbers for clips and voices. The script side keeps two maps, clips and voices, in
 * Module.pqAudio, which the device's constructor sets up before any other call may use it. A
 * played voice either starts at once, waits in its clip until decoding ends, or waits in the voice
 * map for the player's first tap. Dropping the last owner of an engine clip's handle removes the
 * clip from the page.
 */
#include "platform/web/WebAudioDevice.h"

#include <emscripten/emscripten.h>

#include "platform/web/OggLength.h"

// clang-format off
EM_JS(void, pq_audio_install, (), {
    if (Module.pqAudio) return;
    var Context = window.AudioContext || window.webkitAudioContext;
    var audio = {ctx: null, unlocked: false, clips: new Map(), voices: new Map(), nextClip: 1};
    try { audio.ctx = Context ? new Context() : null; } catch (e) { audio.ctx = null; }
    var startVoice = function(voice) {
        // Called again for a voice that had to wait, so it looks everything up anew. A voice
        // stopped meanwhile has playing false and a freed clip is no longer in the map; neither
        // starts.
        var clip = audio.clips.get(voice.clip);
        if (!clip || !audio.ctx || !voice.playing) return;
        voice.gain = audio.ctx.createGain();
        voice.gain.gain.value = voice.volume;
        voice.gain.connect(audio.ctx.destination);
        if (clip.url) {
            // A media element can be given a source node only once, so both are made on first play
            // and kept with the clip. All voices of a streamed clip therefore share one element: a
            // second play rewinds it and takes it over from the first.
            if (!clip.element) {
                clip.element = new Audio(clip.url);
                clip.element.preload = "auto";
                clip.node = audio.ctx.createMediaElementSource(clip.element);
            }
            clip.node.disconnect();
            clip.node.connect(voice.gain);
            clip.element.loop = voice.loop;
            clip.element.currentTime = 0;
            clip.element.onended = function() { if (!voice.loop) voice.playing = false; };
            voice.element = clip.element;
            clip.element.play().catch(function() {});
        } else if (clip.buffer) {
            var source = audio.ctx.createBufferSource();
            source.buffer = clip.buffer;
            source.loop = voice.loop;
            source.connect(voice.gain);
            // A finished one-shot leaves the voice map by itself, so the map does not grow with
            // every sound played.
            source.onended = function() { if (!voice.loop) { voice.playing = false; audio.voices.delete(voice.id); } };
            voice.source = source;
            source.start();
        } else {
            clip.waiting.push(voice);  // decoded later: it starts then
        }
    };
    audio.start = startVoice;
    // Sound starts with the player's first tap or key, as browsers require.
    var unlock = function() {
        // The listeners stay installed, so each later tap or key ends here. Without an audio
        // context unlocked stays false, and one-shots keep being dropped in pq_audio_play.
        if (audio.unlocked || !audio.ctx) return;
        audio.unlocked = true;
        audio.ctx.resume();
        audio.voices.forEach(function(voice) { if (voice.playing && voice.waitingForTap) { voice.waitingForTap = false; startVoice(voice); } });
    };
    ["pointerdown", "touchend", "keydown"].forEach(function(type) { window.addEventListener(type, unlock, true); });
    Module.pqAudio = audio;
});

// Returns the clip's id at once, while decoding goes on. Voices played before it ends gather in
// the clip's waiting list.
EM_JS(int, pq_audio_load, (const unsigned char* bytes, int size), {
    var audio = Module.pqAudio, id = audio.nextClip++;
    var clip = {buffer: null, url: null, waiting: []};
    audio.clips.set(id, clip);
    if (audio.ctx) {
        // A copy is needed twice over: decodeAudioData detaches the buffer it is given, and the
        // caller's bytes may be gone before decoding ends.
        var copy = HEAPU8.slice(bytes, bytes + size).buffer;
        audio.ctx.decodeAudioData(copy).then(function(buffer) {
            clip.buffer = buffer;
            var waiting = clip.waiting;
            clip.waiting = [];
            waiting.forEach(function(voice) { audio.start(voice); });
        }, function() {
            console.warn("[WebAudio] cannot decode a clip");
        });
    }
    return id;
});

// Answers 0 when the page has no address for the path. Ids start at 1, so 0 is never a clip.
EM_JS(int, pq_audio_stream, (const char* pathText), {
    var audio = Module.pqAudio, url = Module.pqResourceUrl ? Module.pqResourceUrl(UTF8ToString(pathText)) : null;
    if (!url) return 0;
    var id = audio.nextClip++;
    audio.clips.set(id, {buffer: null, url: url, waiting: []});
    return id;
});

// Only a streamed clip is silenced here. A decoded sound already started holds its own buffer and
// plays to its end.
EM_JS(void, pq_audio_free, (int clip), {
    var audio = Module.pqAudio, held = audio.clips.get(clip);
    if (held && held.element) held.element.pause();
    audio.clips.delete(clip);
});

EM_JS(void, pq_audio_play, (int clip, int id, float volume, int loop), {
    var audio = Module.pqAudio;
    var voice = {id: id, clip: clip, volume: volume, loop: loop !== 0, playing: true, waitingForTap: false};
    if (!audio.unlocked) {
        // Before the first tap only a loop is kept, to start with it.
        if (!voice.loop) return;
        voice.waitingForTap = true;
        audio.voices.set(id, voice);
        return;
    }
    audio.voices.set(id, voice);
    audio.start(voice);
});

// Clearing playing first also cancels a voice that is still in its clip's waiting list, since
// startVoice checks the flag. An unknown or already finished id is ignored.
EM_JS(void, pq_audio_stop, (int id), {
    var audio = Module.pqAudio, voice = audio.voices.get(id);
    if (!voice) return;
    voice.playing = false;
    if (voice.source) { try { voice.source.stop(); } catch (e) {} }
    if (voice.element) voice.element.pause();
    if (voice.gain) voice.gain.disconnect();
    audio.voices.delete(id);
});

// A loop waiting for the first tap, or a voice waiting for its clip to decode, counts as playing.
EM_JS(int, pq_audio_playing, (int id), {
    var voice = Module.pqAudio.voices.get(id);
    return voice && voice.playing ? 1 : 0;
});

// The volume is stored as well as applied, so a voice that has not started yet begins with the
// latest one.
EM_JS(void, pq_audio_volume, (int id, float volume), {
    var voice = Module.pqAudio.voices.get(id);
    if (!voice) return;
    voice.volume = volume;
    if (voice.gain) voice.gain.gain.value = volume;
});
// clang-format on

namespace platform::web {
namespace {
// The canvas side's clip, freed with the engine's clip.
struct ClipHandle {
    explicit ClipHandle(int clip) : id(clip) {}
    ~ClipHandle() { pq_audio_free(id); }
    ClipHandle(const ClipHandle&) = delete;
    ClipHandle& operator=(const ClipHandle&) = delete;
    int id;
};

// The cast is valid only for clips made by this device, whose data is a ClipHandle. A clip without
// data gives 0, which Play refuses.
int ClipIdOf(const engine::AudioClip& clip) {
    const auto* handle = static_cast<const ClipHandle*>(clip.Data().get());
    return handle ? handle->id : 0;
}
}  // namespace

WebAudioDevice::WebAudioDevice() {
    pq_audio_install();
}

WebAudioDevice::~WebAudioDevice() = default;

// The length is read from the bytes here because the decoded buffer comes too late to ask. Bytes
// whose length cannot be read count as one second, so the clip never reports zero.
engine::AudioClipPtr WebAudioDevice::LoadClip(const std::string& name,
                                              const std::vector<std::uint8_t>& bytes) {
    if (bytes.empty()) {
        return nullptr;
    }
    const float seconds = OggVorbisSeconds(bytes);
    const int id = pq_audio_load(bytes.data(), static_cast<int>(bytes.size()));
    return std::make_shared<engine::AudioClip>(name, seconds > 0.0f ? seconds : 1.0f,
                                               std::make_shared<ClipHandle>(id));
}

engine::AudioClipPtr WebAudioDevice::OpenStream(const std::string& name, const std::string& path) {
    const int id = pq_audio_stream(path.c_str());
    if (id == 0) {
        return nullptr;
    }
    return std::make_shared<engine::AudioClip>(name, 0.0f, std::make_shared<ClipHandle>(id));
}

// The voice number is given out even when the page drops the sound, as with a one-shot before the
// first tap; IsPlaying then answers false for it. Numbers are not reused, so an old one cannot
// reach a newer voice.
int WebAudioDevice::Play(const engine::AudioClip& clip, float volume, bool loop) {
    const int clipId = ClipIdOf(clip);
    if (clipId == 0) {
        return -1;
    }
    const int voice = nextVoice_++;
    pq_audio_play(clipId, voice, volume, loop ? 1 : 0);
    return voice;
}

void WebAudioDevice::Stop(int voice) {
    pq_audio_stop(voice);
}

bool WebAudioDevice::IsPlaying(int voice) const {
    return pq_audio_playing(voice) != 0;
}

void WebAudioDevice::SetVolume(int voice, float volume) {
    pq_audio_volume(voice, volume);
}

void InstallAudio() {
    engine::Audio::Install(std::make_unique<WebAudioDevice>());
}

}  // namespace platform::web
