#pragma once
// Turns a level's data into its template: the root object named as the level (carrying the
// `Level` component), the road with its edges (road_builder), the start mark (`CarPosition`), the end marker
// (`EndLevelLocation`), the finish (tag "Finish", with its "levelCompleteParticle"), the hazards,
// the coins of a bonus level and a fall-catcher under the course that loses the level.
#include "content/levels/finish_builder.h"
#include "content/levels/level_data.h"
#include "platform/engine.h"

namespace td::content {

// Child names of a template.
inline constexpr const char* kStartMarkName = "StartMark";
inline constexpr const char* kEndMarkerName = "EndMarker";
inline constexpr const char* kHazardsName = "Hazards";
inline constexpr const char* kCoinsName = "Coins";

// Builds the template under `parent`, inactive (the gameplay controller activates the level it
// places). `coinParticle`, when given, is the burst template the coins spawn.
GameObject* BuildCourse(const LevelData& level, Transform* parent, GameObject* coinParticle = nullptr);

}  // namespace td::content
