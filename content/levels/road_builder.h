#pragma once
// The road of a course, built once along its centre line (CoursePath): the asphalt and the solid
// pieces under it, the kerb lines and the dashed centre line drawn once for the whole course, and
// its edges: walls that stop the car, or a drop (a causeway over water, a roof's edge) whose
// edge is painted in warning stripes over the deep side of the deck.
#include "content/levels/level_data.h"
#include "platform/engine.h"
#include "platform/rendering.h"

namespace td::content {

inline constexpr const char* kRoadName = "Road";
inline constexpr const char* kRoadPieceName = "RoadPiece";
inline constexpr const char* kEdgeWallName = "EdgeWall";

void BuildRoad(const LevelData& level, Transform* parent);

// The world-space box around the course's road (its edges included), for the fall-catcher.
Bounds CourseBounds(const LevelData& level);

}  // namespace td::content
