#pragma once
// The boot scene (build index 0): the remote configuration holder, the ad facade and a splash
// screen. Both components keep their objects across scene loads; the holder loads the hub scene
// once its fetch has ended (or its service time-out passed).
#include "content/content_assets.h"

namespace td::content {

inline constexpr int BootSceneIndex = 0;

void BuildBootScene(const ContentAssets& assets);

}  // namespace td::content
