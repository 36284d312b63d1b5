#include "runner/web/WebHost.h"

#include <emscripten/emscripten.h>
#include <emscripten/eventloop.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "app/CommonScene.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Ui.h"  // QuestionImageController.h holds a handle of SpriteView
#include "game/GameSceneController.h"
#include "game/QuestionImageController.h"
#include "model/Question.h"
#include "platform/web/WebAudioDevice.h"
#include "platform/web/WebBackend.h"
#include "platform/web/WebImageDecoder.h"
#include "platform/web/WebPreferenceStore.h"
#include "platform/web/WebSystem.h"
#include "runner/AdsDumpField.h"
#include "runner/FrameRunner.h"
#include "runner/GameStart.h"
#include "runner/StateDump.h"
#include "runner/web/PictureFetch.h"
#include "runner/web/WebdisCloud.h"
#include "services/PlayerId.h"

// clang-format off
EM_JS(void, pq_host_page_hooks, (), {
    Module.pqWake = function() { _pq_host_wake(); };
    Module.pqFontFamily = '"PicQuiz", sans-serif';
    var take = function(pointer) { var text = UTF8ToString(pointer); _free(pointer); return text; };
    window.picquiz = {
        dump: function() { return JSON.parse(take(_pq_host_dump())); },
        framesShown: function() { return _pq_host_frames_shown(); },
        // For the benchmark: the median ms of `count` whole frames drawn and finished on the
        // canvas, and the bytes the page holds (wasm memory, canvas bitmaps).
        frameMs: function(count) { return _pq_host_frame_ms(count); },
        memory: function() { return {wasm: HEAPU8.length, bitmaps: _pq_host_bitmap_bytes()}; },
        // The files of the pictures on the canvas side that the browser decodes.
        pictureFiles: function() {
            var files = [];
            Module.pqCanvas.pictures.forEach(function(picture) { if (picture.file) files.push(picture.file); });
            return files;
        },
        // The dump's rects are pixels of a 540x960 frame; the canvas shows the frame letterboxed.
        toPage: function(x, y) {
            var pq = Module.pqCanvas, rect = pq.canvas.getBoundingClientRect(), f = pq.frame;
            var scale = rect.width / pq.canvas.width;
            return {x: rect.left + (f.x + x / 540 * f.w) * scale, y: rect.top + (f.y + y / 960 * f.h) * scale};
        },
    };
});

// The game's font for the canvas, from the run's resources; the frames start once it is there
// (or has failed, when the page's fallback font stands in).
EM_JS(void, pq_host_load_font, (const char* fileText), {
    var file = UTF8ToString(fileText), go = function() { _pq_host_run(); };
    if (!file || typeof FontFace === "undefined") { go(); return; }
    try {
        var face = new FontFace("PicQuiz", FS.readFile(file));
        document.fonts.add(face);
        face.load().then(go, function(error) { console.warn("[WebHost] font " + file + ": " + error); go(); });
    } catch (error) {
        console.warn("[WebHost] font " + file + ": " + error);
        go();
    }
});

EM_JS(char*, pq_host_player, (), {
    var name = null;
    try { name = localStorage.getItem("picquiz.player"); } catch (e) { name = null; }
    return name ? allocateUTF8(name) : 0;
});

EM_JS(void, pq_host_fail, (const char* messageText), {
    var message = UTF8ToString(messageText);
    console.error("picquiz: " + message);
    if (Module.pqFail) Module.pqFail(message);
});

EM_JS(void, pq_host_first_frame, (), {
    if (Module.pqFirstFrame) Module.pqFirstFrame();
});

// The page's notice that the question's picture is not on this device (offline), with a retry;
// it covers the game, so no frame without its picture is seen.
EM_JS(void, pq_host_picture_missing, (int missing), {
    if (Module.pqPictureMissing) Module.pqPictureMissing(missing !== 0);
});

EM_JS(void, pq_host_quit, (), {
    // The back key in the main menu leaves the game, as it leaves the app on a phone.
    if (Module.pqQuit) Module.pqQuit(); else history.back();
});
// clang-format on

extern "C" void pq_host_wake_now();

namespace {
constexpr const char* ResourcesRoot = "/resources";
constexpr double FramePeriodSeconds = 1.0 / 60.0;

struct Host {
    GameRun run;
    std::unique_ptr<FrameRunner> frames;
    PictureFetch pictures;
    bool paused = false;
    bool stopped = false;
    bool firstShown = false;
    bool pictureMissing = false;
    long wakeTimer = 0;
};

Host* TheHost = nullptr;  // the page's one game, for the whole life of the page

// The player's name for the cloud and the game services, as the page's cloud form keeps it.
std::string PlayerName() {
    char* name = pq_host_player();
    std::string copy = name ? name : "";
    std::free(name);
    return player_id::IsValid(copy) ? copy : "player";
}

// The first *.ttf of the resources' fonts/ folder, in name order, as the desktop picks it.
std::string FontFile() {
    std::vector<std::filesystem::path> fonts;
    for (const auto& file : engine::Resources::ListFiles("fonts")) {
        if (file.extension() == ".ttf") {
            fonts.push_back(file);
        }
    }
    std::sort(fonts.begin(), fonts.end());
    return fonts.empty() ? std::string() : fonts.front().string();
}

bool InGameScene(Host& host) {
    const engine::Scene* scene = host.run.Engine().ActiveScene();
    return scene && scene->Name() == CommonScene::GameSceneName;
}

void ShowPictureMissing(Host& host, const std::string& picture) {
    if (!host.pictureMissing) {
        host.pictureMissing = true;
        engine::Debug::Log("[WebHost] the picture " + picture + " is not on this device");
        pq_host_picture_missing(1);
    }
}

// The picture of the question the game scene shows: after a right answer the progress is at
// the next question while the answered one is still on screen. The progress's question where
// the scene shows none (yet).
std::string PictureOnScreen(Host& host) {
    if (InGameScene(host)) {
        const auto* scene = host.run.Engine().FindObjectOfType<GameSceneController>();
        if (scene && scene->CurrentQuestion()) {
            return std::string(QuestionImageController::ImagesFolder) +
                   scene->CurrentQuestion()->SpriteName() + ".jpg";
        }
    }
    return host.pictures.CurrentPicture();
}

// The game scene needs its question's picture: while it is not here (and not on its way, or its
// fetch failed) the page says so; once it has come the scene is set up again with it.
void CheckPicture(Host& host) {
    const std::string picture = PictureOnScreen(host);
    const bool missing = !picture.empty() && !engine::Resources::Find(picture).has_value();
    if (missing && InGameScene(host) &&
        (PictureFetch::Failed(picture) || host.pictures.Pending() == 0)) {
        ShowPictureMissing(host, picture);
    } else if (host.pictureMissing && !missing) {
        host.pictureMissing = false;
        if (InGameScene(host)) {
            host.run.Engine().LoadScene(CommonScene::GameSceneName);
        }
        pq_host_picture_missing(0);
    }
}

void Frame(void* /*unused*/) {
    Host& host = *TheHost;
    try {
        host.pictures.Update();
        CheckPicture(host);
        host.frames->Frame();
        // A question this frame set up without its picture (after Next) is covered before the
        // page paints it, and before a fetch started for it hides that it is missing.
        CheckPicture(host);
    } catch (const std::exception& e) {
        engine::Debug::Log(std::string("[WebHost] frame: ") + e.what());
    }
    if (host.frames->QuitRequested()) {
        emscripten_cancel_main_loop();
        pq_host_quit();
        return;
    }
    if (!host.firstShown &&
        static_cast<platform::web::WebBackend&>(host.run.Backend()).FramesDrawn() > 0) {
        host.firstShown = true;
        pq_host_first_frame();
    }
    // Nothing moves: no animation frames until input, a picture, or the game's next moment.
    const double due = host.frames->SecondsUntilDue();
    if (due > FramePeriodSeconds && host.pictures.Pending() == 0) {
        emscripten_pause_main_loop();
        host.paused = true;
        if (std::isfinite(due)) {
            host.wakeTimer =
                emscripten_set_timeout([](void*) { pq_host_wake_now(); }, due * 1000.0, nullptr);
        }
    }
}
}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE void pq_host_wake() {
    if (TheHost && TheHost->paused && !TheHost->stopped) {
        TheHost->paused = false;
        if (TheHost->wakeTimer != 0) {
            emscripten_clear_timeout(TheHost->wakeTimer);
            TheHost->wakeTimer = 0;
        }
        emscripten_resume_main_loop();
    }
}

EMSCRIPTEN_KEEPALIVE void pq_host_wake_now() {
    if (TheHost) {
        TheHost->wakeTimer = 0;
    }
    pq_host_wake();
}

// Another tab took the game over: this one plays and writes nothing more.
EMSCRIPTEN_KEEPALIVE void pq_host_stop() {
    if (TheHost && !TheHost->stopped) {
        TheHost->stopped = true;
        emscripten_cancel_main_loop();
    }
}

// The player's retry of a picture that did not come.
EMSCRIPTEN_KEEPALIVE void pq_host_retry_picture() {
    if (TheHost) {
        TheHost->pictures.Retry();
        pq_host_wake();
    }
}

EMSCRIPTEN_KEEPALIVE void pq_host_run() {
    // The browser calls Frame at its display's pace (requestAnimationFrame).
    emscripten_set_main_loop_arg(Frame, nullptr, 0, false);
}

// The dump as JSON text on the heap; the page frees it.
EMSCRIPTEN_KEEPALIVE char* pq_host_dump() {
    std::string text = "null";
    if (TheHost && TheHost->frames) {
        text = DumpState(TheHost->run.Engine())
                   .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    }
    char* copy = static_cast<char*>(std::malloc(text.size() + 1));
    if (copy) {
        std::memcpy(copy, text.c_str(), text.size() + 1);
    }
    return copy;
}

EMSCRIPTEN_KEEPALIVE double pq_host_frame_ms(int count) {
    if (!TheHost || !TheHost->frames) {
        return 0.0;
    }
    auto& backend = static_cast<platform::web::WebBackend&>(TheHost->run.Backend());
    return backend.MedianFrameMs(TheHost->run.Engine(), count);
}

EMSCRIPTEN_KEEPALIVE double pq_host_bitmap_bytes() {
    return platform::web::WebBackend::BitmapBytes();
}

EMSCRIPTEN_KEEPALIVE int pq_host_frames_shown() {
    return TheHost && TheHost->frames ? static_cast<int>(TheHost->frames->FramesShown()) : 0;
}

}  // extern "C"

void StartWebHost() {
    pq_host_page_hooks();
    try {
        TheHost = new Host;
        // 1. The platform: resources, decoders, the canvas, storage, sound, the browser's ways.
        UseResources(ResourcesRoot);
        platform::web::InstallImageDecoder();
        Platform platform;
        platform.backend = std::make_unique<platform::web::WebBackend>("#game");
        platform.store = platform::web::WebPreferenceStore::Open(platform::web::OpenLocalStorage());
        platform.cloud = std::make_unique<WebdisCloudBackend>();
        platform.playerId = PlayerName();
        platform.language = engine::LanguageFromCode(platform::web::PreferredLanguageCode());
        platform::web::InstallAudio();
        platform::web::InstallUrlOpener();
        platform::web::InstallClipboard();
        // 2. and 3. The services and the game: the main menu is loaded.
        TheHost->run.Start(std::move(platform), GameSettings{});
        AddAdsDumpField();  // the dump is the desktop script's, ads included
        TheHost->frames =
            std::make_unique<FrameRunner>(TheHost->run.Engine(), &TheHost->run.Backend());
        // A game scene that comes without its picture is covered before its first frame.
        TheHost->run.Engine().AddSceneChangedListener([](const std::string& /*previous*/,
                                                         const std::string& current) {
            if (current == CommonScene::GameSceneName && !TheHost->pictures.HasCurrentPicture()) {
                ShowPictureMissing(*TheHost, TheHost->pictures.CurrentPicture());
            }
        });
        TheHost->pictures.Update();
    } catch (const std::exception& e) {
        pq_host_fail(e.what());
        return;
    }
    pq_host_load_font(FontFile().c_str());
}
