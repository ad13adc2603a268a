/*
 * Gives each Object a shared slot that is emptied when the object dies, so a reference that
 * outlives it finds null. While a remap is active on a thread, references report their creation
 * and destruction to it, and Apply points those aimed at mapped originals to the copies.
 */
#include "platform/object.h"

#include <atomic>

#include "engine/core/instantiate_remap.h"

namespace td {
namespace {
std::atomic<uint64_t> nextInstanceId{1};
thread_local InstantiateRemap* activeRemap = nullptr;
}  // namespace

Object::Object() : slot_(std::make_shared<ObjectSlot>()), instanceId_(nextInstanceId++) {
    slot_->object = this;
}

// A copy gets its own slot and id; sharing the slot would let either destructor empty it for both.
Object::Object(const Object&) : Object() {}

Object::~Object() {
    if (slot_) slot_->object = nullptr;
}

RefBase::RefBase(const RefBase& o) : slot_(o.slot_) {
    if (activeRemap) activeRemap->RefCreated(this);
}

RefBase::RefBase(RefBase&& o) noexcept : slot_(std::move(o.slot_)) {
    if (activeRemap) activeRemap->RefCreated(this);
}

RefBase::~RefBase() {
    if (activeRemap) activeRemap->RefDestroyed(this);
}

InstantiateRemap::InstantiateRemap() : previous_(activeRemap) {
    activeRemap = this;
}

InstantiateRemap::~InstantiateRemap() {
    if (activeRemap == this) activeRemap = previous_;
}

InstantiateRemap* InstantiateRemap::Active() {
    return activeRemap;
}

void InstantiateRemap::Map(const Object& original, const Object& copy) {
    map_[original.Slot().get()] = copy.Slot();
}

void InstantiateRemap::Apply() {
    // Stops recording before the references are changed.
    activeRemap = previous_;
    for (RefBase* ref : refs_) {
        auto it = map_.find(ref->slot_.get());
        if (it != map_.end()) ref->slot_ = it->second;
    }
    refs_.clear();
}

}  // namespace td
