#include "app/Messenger.h"

#include <algorithm>
#include <stdexcept>

#include "engine/Context.h"

namespace {
struct Table {
    std::map<std::string, std::vector<OnBroadcast>> events;
};
}  // namespace

std::map<std::string, std::vector<OnBroadcast>>& Messenger::EventTable() {
    return engine::ContextState<Table>().events;
}

void Messenger::AddListener(const std::string& eventType, OnBroadcast callback) {
    EventTable()[eventType].push_back(std::move(callback));
}

void Messenger::RemoveListener(const std::string& eventType, const OnBroadcast& callback) {
    auto& table = EventTable();
    const auto entry = table.find(eventType);
    if (entry == table.end()) {
        throw std::out_of_range("[Messenger] RemoveListener : no listeners for '" + eventType +
                                "'");
    }
    auto& callbacks = entry->second;
    const auto last = std::find(callbacks.rbegin(), callbacks.rend(), callback);
    if (last != callbacks.rend()) {
        callbacks.erase(std::next(last).base());
    }
    if (callbacks.empty()) {
        table.erase(entry);
    }
}

void Messenger::Broadcast(const std::string& eventType) {
    const auto& table = EventTable();
    const auto entry = table.find(eventType);
    if (entry == table.end()) {
        return;
    }
    // A copy: callbacks may add or remove listeners, which counts from the next broadcast on.
    const std::vector<OnBroadcast> callbacks = entry->second;
    for (const auto& callback : callbacks) {
        callback();
    }
}

bool Messenger::HasListeners(const std::string& eventType) {
    return EventTable().count(eventType) != 0;
}

std::size_t Messenger::ListenerCount(const std::string& eventType) {
    const auto& table = EventTable();
    const auto entry = table.find(eventType);
    return entry == table.end() ? 0 : entry->second.size();
}
