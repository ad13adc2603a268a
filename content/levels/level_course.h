#pragma once
// The level scene's course, cars and driving, added to the gameplay controller that the level
// scene builds: the night environment under its holder, one template per level (from
// assets/levels, a refused file leaving a plain straight course in its place), the steering
// tutorial on the level that has its gate, the player cars, the driving camera and the in-level
// interface.
#include <string>
#include <vector>

#include "content/content_assets.h"
#include "content/levels/car_models.h"
#include "content/levels/level_data.h"
#include "platform/animation.h"

namespace td {
class GamePlay;
}

namespace td::content {

inline constexpr const char* kNightHolderName = "NightEnvironmentHolder";
inline constexpr const char* kCarCameraName = "CarCamera";

// Returns the player cars' models, in id order.
std::vector<CarModel> BuildLevelCourse(GamePlay& play, const ContentAssets& assets);

// A one-shot confetti burst (inactive until played), `offset` in front of its parent.
ParticleSystem* BuildConfetti(const std::string& name, Transform* parent, Vector3 offset);

// The plain straight course put in place of a refused level file.
LevelData FallbackLevel(int id);

}  // namespace td::content
