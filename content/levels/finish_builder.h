#pragma once
// The finish of a course (tag "Finish", with its "levelCompleteParticle"): an arch with banners
// across the road, or a parking bay to drive into, walled at its sides and back so that it can
// only be entered through its mouth. Its trigger volume lies past the finish line (the arch) or
// inside the bay, so it counts when the car drives in, not when it brushes it from the side.
#include "content/levels/level_data.h"
#include "platform/engine.h"

namespace td::content {

inline constexpr const char* kFinishName = "Finish";

GameObject* BuildFinish(const LevelData& level, Transform* parent);

}  // namespace td::content
