/*
 * Turns a text query into one active object, or into none with a reason. A query with a slash is
 * answered by path alone and never falls back to names. Otherwise an optional #K suffix is split
 * off, the objects of that name are gathered, and either the index picks one or the match must be
 * unique.
 */
#include "engine/ObjectLookup.h"

#include <charconv>
#include <vector>

namespace engine {

GameObject* FindActiveObject(const Engine& engine, const std::string& query, std::string* error) {
    auto fail = [&](const std::string& why) -> GameObject* {
        if (error) {
            *error = why;
        }
        return nullptr;
    };
    if (query.empty()) {
        return fail("empty object path");
    }
    if (query.find('/') != std::string::npos) {
        // The active scene comes first and may be absent. An inactive hit there does not end the
        // search: the persistent scene is still tried.
        for (const Scene* scene : {engine.ActiveScene(), &engine.PersistentScene()}) {
            if (!scene) {
                continue;
            }
            GameObject* found = scene->Find(query);
            if (found && found->ActiveInHierarchy()) {
                return found;
            }
        }
        return fail("no active object at path '" + query + "'");
    }
    std::string name = query;
    long index = -1;
    // The last '#' splits the query, so "a#b#2" asks for index 2 of the name "a#b".
    if (const auto hash = query.rfind('#'); hash != std::string::npos) {
        name = query.substr(0, hash);
        const std::string digits = query.substr(hash + 1);
        const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
        // The whole suffix must be a number: "ok#2x" stops early at 'x' and fails, as does an
        // empty suffix. Negatives are refused, which leaves -1 free to mean that no index was
        // given.
        if (ec != std::errc() || end != digits.data() + digits.size() || index < 0) {
            return fail("bad index in '" + query + "'");
        }
    }
    std::vector<const GameObject*> matches;
    engine.VisitObjects(false, [&](const GameObject& o) {
        if (o.Name() == name) {
            matches.push_back(&o);
        }
        return true;
    });
    if (index >= 0) {
        if (static_cast<std::size_t>(index) >= matches.size()) {
            return fail("no active object '" + query + "' (" + std::to_string(matches.size()) +
                        " named '" + name + "')");
        }
        return const_cast<GameObject*>(matches[static_cast<std::size_t>(index)]);
    }
    if (matches.empty()) {
        return fail("no active object named '" + name + "'");
    }
    if (matches.size() > 1) {
        return fail(std::to_string(matches.size()) + " active objects are named '" + name +
                    "'; use '" + name + "#K' or a path");
    }
    return const_cast<GameObject*>(matches.front());
}

}  // namespace engine
