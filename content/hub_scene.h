#pragma once
// The hub scenes (build index 1, and 3 for the alternative win screen): the persistent manager
// root `DontReload` (game manager, economy, sound, and the screen manager on the game's canvas
// with every screen) and the level manager on a root of its own. Every hub load after the first
// brings a second root that re-initialises the game manager and removes itself; the new level
// manager then starts the load of the level scene.
#include "content/content_assets.h"
#include "content/ui/hub_screens.h"

namespace td::content {

inline constexpr int HubSceneIndex = 1;
inline constexpr int AlternativeHubSceneIndex = 3;

void BuildHubScene(const ContentAssets& assets, ui::WinScreenStyle style);

}  // namespace td::content
