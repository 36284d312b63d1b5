#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

struct ContextParts;
struct ObjectRegistry;

namespace detail {
// One per thread; its address tells threads apart without a call into the C library.
inline thread_local char threadTag = 0;
}  // namespace detail

// Everything one run keeps: the clock, input, random generator, application state, log sink,
// preference store, audio, sprites, resources and the object registry (ContextParts), and the
// state of the game's process-wide tables (State<T>). The static entry points (Time, Input,
// Prefs, Audio, TextHelper, Messenger, ...) read the current context, so a new context starts a
// run clean in one step: there is nothing to reset by hand, and nothing to forget.
//
// Contexts nest: the newest is current until it ends, then the one before it is again. Objects
// belong to the context they were made in; while another context is current, handles to them
// read as empty. One engine runs in a context at most.
//
// The thread that made a context is its main thread. Off it, only Debug::Log and what a class
// says of itself (ThreadHelper::Enqueue) are safe; the object registry and State<T> check this.
class Context {
public:
    Context();
    ~Context();
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;

    // The current context; throws std::logic_error when there is none.
    static Context& Current();
    static Context* TryCurrent() noexcept;

    // The context that was current when this one began, if any.
    Context* Enclosing() const { return previous_; }
    // Different for every context of the process; object ids carry it.
    std::uint32_t Serial() const { return serial_; }
    bool OnMainThread() const { return &detail::threadTag == mainThreadTag_; }
    // Throws std::logic_error saying that `what` is main-thread only, when called off it.
    void CheckMainThread(const char* what) const {
        if (!OnMainThread()) {
            ThrowOffMainThread(what);
        }
    }

    // The T of this context, made (value-initialised) on first use and destroyed with the
    // context, newest first, before the engine's own parts. The game's process-wide tables keep
    // their contents here.
    template <class T>
    T& State() {
        CheckMainThread("the state of a process-wide table");
        const std::size_t index = SlotIndex<T>();
        if (index >= slots_.size() || !slots_[index]) {
            Adopt(index, std::make_unique<Slot<T>>());
        }
        return static_cast<Slot<T>&>(*slots_[index]).value;
    }

    // The engine's own parts (engine/ContextParts.h); for the engine's files.
    ContextParts& Parts() const { return *parts_; }
    ObjectRegistry& Objects() const { return *objects_; }

private:
    struct SlotBase {
        virtual ~SlotBase() = default;
    };
    template <class T>
    struct Slot final : SlotBase {
        T value{};
    };

    static std::size_t NextSlotIndex();
    template <class T>
    static std::size_t SlotIndex() {
        static const std::size_t index = NextSlotIndex();
        return index;
    }
    [[noreturn]] static void ThrowOffMainThread(const char* what);
    void Adopt(std::size_t index, std::unique_ptr<SlotBase> slot);
    void DestroySlots() noexcept;

    Context* previous_ = nullptr;
    std::uint32_t serial_;
    const char* mainThreadTag_;
    std::unique_ptr<ContextParts> parts_;
    ObjectRegistry* objects_;  // the registry of parts_, looked up on every handle read
    std::vector<std::unique_ptr<SlotBase>> slots_;  // by slot index
    std::vector<std::size_t> created_;              // slot indices, oldest first
};

// The current context's T (see Context::State).
template <class T>
T& ContextState() {
    return Context::Current().State<T>();
}

}  // namespace engine
