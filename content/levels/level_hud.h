#pragma once
// The in-level interface of the level scene: the steering control (hold to drive, drag to steer,
// release to brake) with the on-screen driving controls that read it, the life icons, the gear
// bar, the first-touch and brake hints, the tutorial's release hint, the garage entry buttons,
// the stand-alone end panel, and the coin counter of bonus levels with its coin manager.
#include "platform/engine.h"

namespace td {
class GamePlay;
}

namespace td::content {

// Names the bot and the scripts find.
inline constexpr const char* kSteeringControlName = "SteeringControl";
inline constexpr const char* kReleaseHintName = "ReleaseToBrake";
// Full lock on the steering pad: a sideways drag of this share of the screen's width, from the
// press point to about the pad's rim (the pad is about half the width across).
inline constexpr float kSteeringFullLockShare = 0.25f;

struct LevelHud {
    GameObject* steeringControl = nullptr;
    GameObject* holdHint = nullptr;     // the first-touch hint (also the tutorial's hold hint)
    GameObject* releaseHint = nullptr;  // the tutorial's release hint
};

// Builds the interface and sets the gameplay controller's references to it.
LevelHud BuildLevelHud(GamePlay& play);

}  // namespace td::content
