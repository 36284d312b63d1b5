#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace engine {

struct ObjectRegistry;

// Identity of an engine object: the context it was made in, a slot, and the generation that
// slot had when the object took it. A destroyed object frees its slot and bumps the generation,
// so old ids read as dead; so do the ids of any context but the current one.
struct ObjectId {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;
    std::uint32_t context = 0;
    friend bool operator==(const ObjectId&, const ObjectId&) = default;
};

// Base of game objects and components: every instance registers with the current context while
// it lives. Main thread only: making one, or asking whether one lives, off the context's main
// thread throws std::logic_error.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    ObjectId Id() const { return id_; }
    static bool IsAlive(ObjectId id);

private:
    ObjectId id_;
    ObjectRegistry* registry_ = nullptr;
};

// A non-owning reference to an engine object that reads as empty once the object is destroyed.
template <class T>
class Handle {
public:
    Handle() = default;
    Handle(T* object)  // NOLINT(google-explicit-constructor): handles stand in for pointers
        : ptr_(object), id_(object ? object->Id() : ObjectId{}) {}
    Handle(T& object) : Handle(&object) {}  // NOLINT(google-explicit-constructor)

    template <class U>
    Handle(const Handle<U>& other)  // NOLINT(google-explicit-constructor)
        : ptr_(other.Get()), id_(other.Get() ? other.Get()->Id() : ObjectId{}) {}

    T* Get() const { return ptr_ && Object::IsAlive(id_) ? ptr_ : nullptr; }
    explicit operator bool() const { return Get() != nullptr; }
    T* operator->() const { return &Checked(); }
    T& operator*() const { return Checked(); }
    void Reset() {
        ptr_ = nullptr;
        id_ = {};
    }
    friend bool operator==(const Handle& a, const Handle& b) { return a.Get() == b.Get(); }

private:
    T& Checked() const {
        T* p = Get();
        if (!p) {
            throw std::logic_error("The object of this reference has been destroyed.");
        }
        return *p;
    }

    T* ptr_ = nullptr;
    ObjectId id_{};
};

}  // namespace engine
