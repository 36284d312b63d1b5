#include "engine/Context.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "engine/ContextParts.h"

namespace engine {
namespace {
// Written by the main thread only, as contexts begin and end; read by any thread that logs.
std::atomic<Context*> g_current{nullptr};
std::atomic<std::uint32_t> g_nextSerial{1};
std::atomic<std::size_t> g_nextSlot{0};
}  // namespace

Context::Context()
    : previous_(g_current.load()),
      serial_(g_nextSerial.fetch_add(1)),
      mainThreadTag_(&detail::threadTag),
      parts_(std::make_unique<ContextParts>()),
      objects_(parts_->objects.get()) {
    g_current.store(this);
}

Context::~Context() {
    if (g_current.load() != this) {
        // Contexts end in the reverse order of their start; anything else is a fault that
        // would leave the static entry points on a dead context.
        std::fprintf(stderr, "engine::Context ended while a newer context was current\n");
        std::abort();
    }
    DestroySlots();
    if (parts_->objects->live > 0) {
        // Objects made in this context are still alive: they free their slots when they go, so
        // their registry must stay. A leak here is a fault (the sanitizer build reports it).
        Debug::Log("[Engine] " + std::to_string(parts_->objects->live) +
                   " objects outlive their context");
        (void)parts_->objects.release();
    }
    parts_.reset();
    g_current.store(previous_);
}

Context& Context::Current() {
    Context* current = g_current.load();
    if (!current) {
        throw std::logic_error(
            "No engine context is running: make an engine::Context (or an engine::Engine) first.");
    }
    return *current;
}

Context* Context::TryCurrent() noexcept {
    return g_current.load();
}

void Context::ThrowOffMainThread(const char* what) {
    throw std::logic_error(std::string(what) + " is for the main thread only");
}

std::size_t Context::NextSlotIndex() {
    return g_nextSlot.fetch_add(1);
}

void Context::Adopt(std::size_t index, std::unique_ptr<SlotBase> slot) {
    if (index >= slots_.size()) {
        slots_.resize(index + 1);
    }
    slots_[index] = std::move(slot);
    created_.push_back(index);
}

void Context::DestroySlots() noexcept {
    // Newest first; a state that a destructor asks for again is made anew and goes too.
    while (!created_.empty()) {
        const std::size_t index = created_.back();
        created_.pop_back();
        std::unique_ptr<SlotBase> doomed = std::move(slots_[index]);
        doomed.reset();
    }
    slots_.clear();
}

}  // namespace engine
