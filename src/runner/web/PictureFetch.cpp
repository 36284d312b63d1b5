#include "runner/web/PictureFetch.h"

#include <emscripten/emscripten.h>

#include <exception>
#include <vector>

#include "engine/Resources.h"
#include "engine/Ui.h"  // QuestionImageController.h holds a handle of SpriteView
#include "game/QuestionImageController.h"
#include "model/Progress.h"
#include "model/QuestionsContainer.h"

// clang-format off
// Fetches resources/<path> from the page's server into the run's file system under the
// resources folder; while it is on its way the path counts as pending.
EM_JS(void, pq_fetch_resource, (const char* pathText, const char* rootText), {
    if (!Module.pqFetch) {
        var pending = Module.pqPending = new Set(), failed = Module.pqFailed = new Set();
        var tries = Module.pqFetchTries = new Map();
        Module.pqFetch = function(path, root) {
            if (pending.has(path)) return;
            pending.add(path);
            var url = Module.pqFileUrl ? Module.pqFileUrl(path) : "resources/" + path;
            fetch(url).then(function(response) {
                if (!response.ok) throw new Error(response.status + " " + response.statusText);
                return response.arrayBuffer();
            }).then(function(bytes) {
                var file = root + "/" + path, folder = file.substring(0, file.lastIndexOf("/"));
                FS.mkdirTree(folder);
                // Written under another name first and renamed: the game never reads half a
                // picture.
                FS.writeFile(file + ".part", new Uint8Array(bytes));
                FS.rename(file + ".part", file);
                pending.delete(path);
                failed.delete(path);
                if (Module.pqWake) Module.pqWake();
            }).catch(function(error) {
                pending.delete(path);
                failed.add(path);
                if (Module.pqWake) Module.pqWake();
                console.warn("[PictureFetch] " + path + ": " + error);
                // Asked again a little later, a few times: the network may come back.
                var n = (tries.get(path) || 0) + 1;
                tries.set(path, n);
                if (n < 5) setTimeout(function() { Module.pqFetch(path, root); }, 2000 * n);
            });
        };
    }
    Module.pqFetch(UTF8ToString(pathText), UTF8ToString(rootText));
});

EM_JS(int, pq_fetch_pending, (), {
    return Module.pqPending ? Module.pqPending.size : 0;
});

EM_JS(int, pq_fetch_failed, (const char* pathText), {
    return Module.pqFailed && Module.pqFailed.has(UTF8ToString(pathText)) ? 1 : 0;
});

// The player asked again: every picture that failed is fetched now, with its tries anew.
EM_JS(void, pq_fetch_retry, (const char* rootText), {
    if (!Module.pqFailed) return;
    var again = Array.from(Module.pqFailed);
    Module.pqFailed.clear();
    again.forEach(function(path) { Module.pqFetchTries.delete(path); Module.pqFetch(path, UTF8ToString(rootText)); });
});

// The service worker keeps these ahead (when there is one; a worker that takes the page later,
// at its first visit, is told then).
EM_JS(void, pq_fetch_ahead, (const char* pathsText), {
    var paths = UTF8ToString(pathsText).split(" ").filter(function(p) { return p; });
    if (!navigator.serviceWorker) return;
    Module.pqAhead = paths.map(function(path) {
        return Module.pqFileUrl ? Module.pqFileUrl(path) : "resources/" + path;
    });
    var send = function() {
        if (navigator.serviceWorker.controller && Module.pqAhead.length) {
            navigator.serviceWorker.controller.postMessage({prefetch: Module.pqAhead});
        }
    };
    if (!Module.pqAheadListening) {
        Module.pqAheadListening = true;
        navigator.serviceWorker.addEventListener("controllerchange", send);
    }
    send();
});
// clang-format on

void PictureFetch::Want(const std::string& path) {
    if (engine::Resources::Find(path)) {
        return;
    }
    pq_fetch_resource(path.c_str(), engine::Resources::Root().string().c_str());
}

namespace {
constexpr int KeptAhead = 10;

int CurrentQuestion() {
    try {
        return Progress::QuestionIndex();
    } catch (const std::exception&) {
        return 0;  // a tampered progress reads as the first question, as the game will
    }
}

// The question's picture and its solved one; none past the catalogue's end.
std::vector<std::string> PicturesOf(int index) {
    const QuestionsContainer::QuestionList questions = QuestionsContainer::GetQuestions();
    if (!questions || index < 0 || static_cast<std::size_t>(index) >= questions->size()) {
        return {};
    }
    const std::string base = std::string(QuestionImageController::ImagesFolder) +
                             (*questions)[static_cast<std::size_t>(index)].SpriteName();
    return {base + ".jpg", base + QuestionImageController::SolvedSuffix + ".jpg"};
}
}  // namespace

void PictureFetch::Update() {
    const int question = CurrentQuestion();
    if (question == lastQuestion_) {
        return;
    }
    lastQuestion_ = question;
    // The question on screen and the one after it now; the ten after those kept ahead.
    for (int index = question; index <= question + 1; ++index) {
        for (const std::string& path : PicturesOf(index)) {
            Want(path);
        }
    }
    std::string ahead;
    for (int index = question + 2; index < question + 2 + KeptAhead; ++index) {
        for (const std::string& path : PicturesOf(index)) {
            ahead += path + " ";
        }
    }
    pq_fetch_ahead(ahead.c_str());
}

std::string PictureFetch::CurrentPicture() const {
    const std::vector<std::string> pictures = PicturesOf(CurrentQuestion());
    return pictures.empty() ? std::string() : pictures.front();
}

bool PictureFetch::HasCurrentPicture() const {
    const std::string picture = CurrentPicture();
    return picture.empty() || engine::Resources::Find(picture).has_value();
}

bool PictureFetch::Failed(const std::string& picture) {
    return !picture.empty() && pq_fetch_failed(picture.c_str()) != 0;
}

void PictureFetch::Retry() {
    pq_fetch_retry(engine::Resources::Root().string().c_str());
    lastQuestion_ = -1;  // the next Update asks for every picture that is not here
}

int PictureFetch::Pending() const {
    return pq_fetch_pending();
}
