#pragma once

#include <algorithm>
#include <memory>
#include <vector>

namespace engine {

// Takes the element that owns `item` out of `list`, keeping the order of the rest; none when
// `item` is not in it.
template <class T>
std::unique_ptr<T> TakeOwned(std::vector<std::unique_ptr<T>>& list, const T* item) {
    const auto it = std::find_if(list.begin(), list.end(), [item](const std::unique_ptr<T>& owned) {
        return owned.get() == item;
    });
    if (it == list.end()) {
        return nullptr;
    }
    std::unique_ptr<T> taken = std::move(*it);
    list.erase(it);
    return taken;
}

}  // namespace engine
