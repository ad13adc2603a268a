#pragma once
// The current World's loaded resources and prefab registrations (see platform/resources.h).
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "engine/core/world.h"
#include "platform/resources.h"

namespace td {

class ResourceCache final : public FrameSystem {
public:
    static ResourceCache& Current() { return World::Current().System<ResourceCache>(); }

    // Keyed by type name and path ("Material:CarData/Car3/Body/0").
    std::map<std::string, std::shared_ptr<const void>> assets;
    std::map<std::string, Resources::PrefabBuilder> builders;
    std::map<std::string, Ref<GameObject>> prefabs;
    std::set<std::string> building;  // prefabs whose builder is running (a loop guard)
};

}  // namespace td
