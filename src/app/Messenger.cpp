#include "app/Messenger.h"

#include <algorithm>
#include <stdexcept>

#include "engine/Context.h"
#include "model/Constants.h"
#include "model/Progress.h"

namespace {
struct Table {
    // The progress's owner lies below this layer: it tells of every change, and this table,
    // once anyone listens in the run, carries it as "DataUpdated".
    Table() {
        Progress::AddChangedListener([] { Messenger::Broadcast(Constants::BroadcastDataUpdated); });
    }
    std::map<std::string, std::vector<OnBroadcast>> events;
};
}  // namespace

std::map<std::string, std::vector<OnBroadcast>>& Messenger::EventTable() {
    return engine::ContextState<Table>().events;
}

namespace {
// Drops the callbacks whose component is gone; the name leaves the table with its last one.
void DropDead(std::map<std::string, std::vector<OnBroadcast>>& table,
              std::map<std::string, std::vector<OnBroadcast>>::iterator entry) {
    std::erase_if(entry->second, [](const OnBroadcast& callback) { return !callback.Alive(); });
    if (entry->second.empty()) {
        table.erase(entry);
    }
}
}  // namespace

void Messenger::AddListener(const std::string& eventType, OnBroadcast callback) {
    auto& table = EventTable();
    auto& callbacks = table[eventType];
    std::erase_if(callbacks, [](const OnBroadcast& c) { return !c.Alive(); });
    callbacks.push_back(std::move(callback));
}

void Messenger::RemoveListener(const std::string& eventType, const OnBroadcast& callback) {
    auto& table = EventTable();
    auto entry = table.find(eventType);
    if (entry == table.end()) {
        throw std::out_of_range("[Messenger] RemoveListener : no listeners for '" + eventType +
                                "'");
    }
    auto& callbacks = entry->second;
    const auto last = std::find(callbacks.rbegin(), callbacks.rend(), callback);
    if (last != callbacks.rend()) {
        callbacks.erase(std::next(last).base());
    }
    DropDead(table, entry);
}

void Messenger::Broadcast(const std::string& eventType) {
    auto& table = EventTable();
    const auto entry = table.find(eventType);
    if (entry == table.end()) {
        return;
    }
    // A copy: callbacks may add or remove listeners, which counts from the next broadcast on.
    const std::vector<OnBroadcast> callbacks = entry->second;
    DropDead(table, entry);
    for (const auto& callback : callbacks) {
        // A callback before it may have destroyed this one's component.
        if (callback.Alive()) {
            callback();
        }
    }
}

bool Messenger::HasListeners(const std::string& eventType) {
    return ListenerCount(eventType) != 0;
}

std::size_t Messenger::ListenerCount(const std::string& eventType) {
    const auto& table = EventTable();
    const auto entry = table.find(eventType);
    if (entry == table.end()) {
        return 0;
    }
    return static_cast<std::size_t>(std::count_if(entry->second.begin(), entry->second.end(),
                                                  [](const OnBroadcast& c) { return c.Alive(); }));
}
