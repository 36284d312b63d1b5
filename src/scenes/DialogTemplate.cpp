/*
 * Keeps the registered dialog kinds in one list, which static Registration objects fill and AddTo
 * filters by exact scene name before building the matches on a container.
 */
#include "scenes/DialogTemplate.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "dialogs/DialogContainer.h"

namespace {
std::vector<DialogTemplate>& Registry() {
    // Created at first use, so a Registration in another file can run before this file's own
    // statics are set up.
    static std::vector<DialogTemplate> templates;
    return templates;
}
}  // namespace

DialogTemplate::Registration::Registration(DialogTemplate dialogTemplate) {
    Registry().push_back(std::move(dialogTemplate));
}

void DialogTemplate::AddTo(DialogContainer& container, const std::string& scene) {
    std::vector<const DialogTemplate*> kinds;
    for (const DialogTemplate& entry : Registry()) {
        if (entry.scene == scene) {
            kinds.push_back(&entry);
        }
    }
    // The same tree every time, whatever order the files registered in.
    std::sort(kinds.begin(), kinds.end(),
              [](const DialogTemplate* a, const DialogTemplate* b) { return a->kind < b->kind; });
    for (const DialogTemplate* entry : kinds) {
        container.SetTemplate(
            engine::CreateTemplate(entry->kind, &container.gameObject(), entry->build));
    }
}
