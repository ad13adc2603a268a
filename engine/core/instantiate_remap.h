#pragma once
// While Instantiate copies a hierarchy, every Ref copied along with a component registers here;
// once all copies exist, the Refs that point into the original hierarchy are redirected to the
// corresponding copies. This makes the remapping automatic for every component type.
#include <memory>
#include <unordered_map>
#include <unordered_set>

#include "platform/object.h"

namespace td {

class InstantiateRemap {
public:
    InstantiateRemap();
    ~InstantiateRemap();
    InstantiateRemap(const InstantiateRemap&) = delete;
    InstantiateRemap& operator=(const InstantiateRemap&) = delete;

    static InstantiateRemap* Active();

    void Map(const Object& original, const Object& copy);
    void RefCreated(RefBase* ref) { refs_.insert(ref); }
    void RefDestroyed(RefBase* ref) { refs_.erase(ref); }
    // Redirects the collected Refs; ends the collection.
    void Apply();

private:
    InstantiateRemap* previous_;
    std::unordered_map<const ObjectSlot*, std::shared_ptr<ObjectSlot>> map_;
    std::unordered_set<RefBase*> refs_;
};

}  // namespace td
