#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/Object.h"

// A broadcast callback that knows what it calls: a target object and a method, so that two
// callbacks made separately for the same object and method compare equal and a listener can
// remove itself with a freshly made one. A target that is an engine object (a component) is
// also known by its id: once it is destroyed the callback is dead, is never called, and equals
// no callback of an object made later at the same address.
class OnBroadcast {
public:
    template <class T>
    OnBroadcast(T* target, void (T::*method)())
        : target_(target),
          methodType_(typeid(method)),
          method_(std::make_shared<const decltype(method)>(method)),
          sameMethod_(&SameMethod<decltype(method)>),
          call_([target, method] { (target->*method)(); }) {
        if constexpr (std::is_base_of_v<engine::Object, T>) {
            if (target) {
                objectId_ = target->Id();
                tracked_ = true;
            }
        }
    }

    // A free function; its address is its identity.
    explicit OnBroadcast(void (*function)())
        : methodType_(typeid(function)),
          method_(std::make_shared<const decltype(function)>(function)),
          sameMethod_(&SameMethod<decltype(function)>),
          call_(function) {}

    void operator()() const { call_(); }
    // False once an engine object it calls has been destroyed.
    bool Alive() const { return !tracked_ || engine::Object::IsAlive(objectId_); }

    friend bool operator==(const OnBroadcast& a, const OnBroadcast& b) {
        return a.target_ == b.target_ && a.objectId_ == b.objectId_ &&
               a.methodType_ == b.methodType_ && a.sameMethod_(a.method_.get(), b.method_.get());
    }

private:
    template <class M>
    static bool SameMethod(const void* a, const void* b) {
        return *static_cast<const M*>(a) == *static_cast<const M*>(b);
    }

    const void* target_ = nullptr;
    engine::ObjectId objectId_{};
    bool tracked_ = false;
    std::type_index methodType_;
    std::shared_ptr<const void> method_;
    bool (*sameMethod_)(const void*, const void*);
    std::function<void()> call_;
};

// Named broadcasts between components that do not know each other, e.g. "DataUpdated" after
// saved data changed. Main thread only. The callbacks of a destroyed component are dropped
// from the table and never called, even when it did not remove them.
class Messenger {
public:
    static void AddListener(const std::string& eventType, OnBroadcast callback);
    // Removes the last callback equal to `callback`. Throws std::out_of_range when the name has
    // no listeners at all.
    static void RemoveListener(const std::string& eventType, const OnBroadcast& callback);
    // Calls the name's callbacks in the order they were added, as listed when the broadcast
    // starts. A failing callback ends the broadcast and its error reaches the caller.
    static void Broadcast(const std::string& eventType);

    static bool HasListeners(const std::string& eventType);
    static std::size_t ListenerCount(const std::string& eventType);

private:
    static std::map<std::string, std::vector<OnBroadcast>>& EventTable();
};
