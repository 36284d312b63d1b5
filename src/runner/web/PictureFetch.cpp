#include "runner/web/PictureFetch.h"

#include <emscripten/emscripten.h>

#include <exception>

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
        var pending = Module.pqPending = new Set(), tries = new Map();
        Module.pqFetch = function(path, root) {
            if (pending.has(path)) return;
            pending.add(path);
            fetch("resources/" + path).then(function(response) {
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
                if (Module.pqWake) Module.pqWake();
            }).catch(function(error) {
                pending.delete(path);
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
// clang-format on

void PictureFetch::Want(const std::string& path) {
    if (engine::Resources::Find(path)) {
        return;
    }
    pq_fetch_resource(path.c_str(), engine::Resources::Root().string().c_str());
}

void PictureFetch::Update() {
    int question = 0;
    try {
        question = Progress::QuestionIndex();
    } catch (const std::exception&) {
        question = 0;  // a tampered progress reads as the first question, as the game will
    }
    if (question == lastQuestion_) {
        return;
    }
    lastQuestion_ = question;
    const QuestionsContainer::QuestionList questions = QuestionsContainer::GetQuestions();
    // The question on screen and the one after it, each with its solved picture.
    for (int index = question; index <= question + 1; ++index) {
        if (!questions || index < 0 || static_cast<std::size_t>(index) >= questions->size()) {
            continue;
        }
        const std::string base = std::string(QuestionImageController::ImagesFolder) +
                                 (*questions)[static_cast<std::size_t>(index)].SpriteName();
        Want(base + ".jpg");
        Want(base + QuestionImageController::SolvedSuffix + ".jpg");
    }
}

int PictureFetch::Pending() const {
    return pq_fetch_pending();
}
