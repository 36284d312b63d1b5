#include "engine/Object.h"

#include <vector>

namespace engine {
namespace {
struct Slot {
    std::uint32_t generation = 1;
    bool used = false;
};

struct Registry {
    std::vector<Slot> slots{Slot{}};  // slot 0 is never handed out: a default id is dead
    std::vector<std::uint32_t> freeList;
};

Registry& TheRegistry() {
    static Registry registry;
    return registry;
}
}  // namespace

Object::Object() {
    auto& registry = TheRegistry();
    std::uint32_t index;
    if (!registry.freeList.empty()) {
        index = registry.freeList.back();
        registry.freeList.pop_back();
    } else {
        index = static_cast<std::uint32_t>(registry.slots.size());
        registry.slots.emplace_back();
    }
    registry.slots[index].used = true;
    id_ = ObjectId{index, registry.slots[index].generation};
}

Object::~Object() {
    auto& registry = TheRegistry();
    Slot& slot = registry.slots[id_.index];
    slot.used = false;
    ++slot.generation;
    registry.freeList.push_back(id_.index);
}

bool Object::IsAlive(ObjectId id) {
    const auto& registry = TheRegistry();
    return id.index != 0 && id.index < registry.slots.size() && registry.slots[id.index].used &&
           registry.slots[id.index].generation == id.generation;
}

}  // namespace engine
