#pragma once

// The engine's parts of a context. Only the engine's own files include this; everyone else
// goes through the static entry points (Time, Input, Prefs, ...).

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/Application.h"
#include "engine/Audio.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Math.h"
#include "engine/PreferenceStore.h"
#include "engine/Sprite.h"
#include "engine/WakeUp.h"

namespace engine {

class Engine;

// Which objects live: a slot per object, and the generation the slot had when it took it.
struct ObjectRegistry {
    struct Slot {
        std::uint32_t generation = 1;
        bool used = false;
    };
    std::vector<Slot> slots{Slot{}};  // slot 0 is never handed out: a default id is dead
    std::vector<std::uint32_t> freeList;
    std::size_t live = 0;
};

struct ClockState {
    float deltaTime = 0.0f;
    double gameTime = 0.0;
    std::int64_t frameCount = 0;
    std::function<std::int64_t()> utcNow;  // none: the system clock
};

struct InputState {
    std::vector<Key> down;
    std::vector<Key> up;
    std::vector<PointerInput> pointers;
    std::string typed;
    std::vector<KeyEvent> keys;
    Vec2 lastTouch{};
};

struct ApplicationState {
    SystemLanguage language = SystemLanguage::English;
    bool quitRequested = false;
    std::string lastUrl;
    std::function<void(const std::string&)> urlOpener;
    std::function<bool(const std::string&)> screenshotCapturer;
    std::function<bool(const std::string&)> clipboardWriter;
    std::shared_ptr<WakeUp::State> wakeUp;  // shared with the WakeUps other threads hold
};

struct LogState {
    std::mutex lock;  // lines may come from any thread
    Debug::Sink sink;
};

// Pictures decoding on other threads ahead of the frame that shows them (Sprites::DecodeAhead).
struct DecodingAhead {
    struct Job {
        std::uint64_t sprite = 0;  // its id
        int artScale = 1;
        std::filesystem::path file;
        std::optional<Image> image;
        std::string error;
    };
    std::vector<Job> jobs;
    std::atomic<std::size_t> next{0};
    std::vector<std::thread> threads;
};

struct SpriteState {
    SpriteState() = default;
    ~SpriteState();  // waits for the pictures decoding ahead
    SpriteState(const SpriteState&) = delete;
    SpriteState& operator=(const SpriteState&) = delete;

    Sprites::Decoder decoder;
    Sprites::SizeReader sizeReader;
    std::map<std::string, SpritePtr, std::less<>> cache;
    int artScale = 1;  // the art set pictures are decoded from (Sprites::UseArtFor)
    std::shared_ptr<StartPictures> startPictures;  // DecodeAhead's, across starts
    std::unique_ptr<DecodingAhead> ahead;
};

struct AudioState {
    AudioState();
    ~AudioState();
    AudioState(const AudioState&) = delete;
    AudioState& operator=(const AudioState&) = delete;

    std::unique_ptr<AudioDevice> device;
    std::map<std::string, AudioClipPtr, std::less<>> cache;
};

// Members go in reverse order: audio (clips, then the device) first, the log last, so that
// every part may still log while it goes.
struct ContextParts {
    // Owned, but left behind on purpose when objects outlive their context (see ~Context).
    std::unique_ptr<ObjectRegistry> objects = std::make_unique<ObjectRegistry>();
    LogState log;
    ClockState clock;
    InputState input;
    std::mt19937_64 random{std::random_device{}()};
    ApplicationState application;
    std::filesystem::path resourcesRoot = "resources";
    std::unique_ptr<PreferenceStore> prefs = std::make_unique<MemoryPreferenceStore>();
    SpriteState sprites;
    AudioState audio;
    Engine* engine = nullptr;  // the engine running in this context, if any
};

}  // namespace engine
