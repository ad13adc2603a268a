#pragma once
// Turns a level's data into its template: the root object named as the level (carrying the
// `Level` component), the road with its ground, the start mark (`CarPosition`), the end marker
// (`EndLevelLocation`), the finish (tag "Finish", with its "levelCompleteParticle"), the hazards,
// the coins of a bonus level and a fall-catcher under the course that loses the level.
#include "content/levels/level_data.h"
#include "platform/engine.h"

namespace td::content {

// Child names of a template.
inline constexpr const char* kStartMarkName = "StartMark";
inline constexpr const char* kEndMarkerName = "EndMarker";
inline constexpr const char* kFinishName = "Finish";
inline constexpr const char* kHazardsName = "Hazards";
inline constexpr const char* kCoinsName = "Coins";

// Builds the template under `parent`, inactive (the gameplay controller activates the level it
// places). `coinParticle`, when given, is the burst template the coins spawn.
GameObject* BuildCourse(const LevelData& level, Transform* parent, GameObject* coinParticle = nullptr);

// Whether the kind stands on solid ground all around (a deck, a yard) rather than on a road
// over water or a roof's edge, where leaving the road means a fall.
bool HasGroundAround(int levelType);

}  // namespace td::content
