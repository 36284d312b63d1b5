/*
 * Keeps each engine object in a slot of the current context's registry. The constructor takes a
 * slot and its generation, the destructor returns the slot through the registry pointer kept since
 * then, and the liveness test compares an id with the slot's present state.
 */
#include "engine/Object.h"

#include "engine/Context.h"
#include "engine/ContextParts.h"

namespace engine {

Object::Object() {
    Context& context = Context::Current();
    context.CheckMainThread("making an engine object");
    ObjectRegistry& registry = context.Objects();
    std::uint32_t index;
    if (!registry.freeList.empty()) {
        // A reused slot already carries the generation its last owner's destructor raised, so the
        // new id differs from the old.
        index = registry.freeList.back();
        registry.freeList.pop_back();
    } else {
        index = static_cast<std::uint32_t>(registry.slots.size());
        registry.slots.emplace_back();
    }
    registry.slots[index].used = true;
    ++registry.live;
    registry_ = &registry;
    id_ = ObjectId{index, registry.slots[index].generation, context.Serial()};
}

Object::~Object() {
    ObjectRegistry& registry = *registry_;
    ObjectRegistry::Slot& slot = registry.slots[id_.index];
    slot.used = false;
    ++slot.generation;
    --registry.live;
    registry.freeList.push_back(id_.index);
}

bool Object::IsAlive(ObjectId id) {
    const Context* context = Context::TryCurrent();
    if (!context) {
        return false;
    }
    context->CheckMainThread("looking up an engine object");
    if (id.context != context->Serial()) {
        return false;
    }
    const ObjectRegistry& registry = context->Objects();
    // Slot 5 at generation 2 moves to 3 on destruction, so id {5, 2} stays dead even after reuse.
    // Index 0 reads as dead, which covers a default ObjectId.
    return id.index != 0 && id.index < registry.slots.size() && registry.slots[id.index].used &&
           registry.slots[id.index].generation == id.generation;
}

}  // namespace engine
