#pragma once
// The level turbo: the turbo button on the in-level interface (a free first use, a price after)
// and the turbo's flame, camera widening and whoosh.
#include "content/content_assets.h"
#include "content/levels/level_hud.h"

namespace td {
class GamePlay;
}

namespace td::content {

inline constexpr const char* kTurboButtonName = "btnTurbo";

// Builds the widget on the in-level interface and the effects on the driving camera; call after
// the car camera exists.
void BuildLevelTurbo(GamePlay& play, const ContentAssets& assets, const LevelHud& hud);

}  // namespace td::content
