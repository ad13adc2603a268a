#pragma once
// The level scene (build index 2): the gameplay controller `GamePlay` with its skip-ad panel, the
// state reset that readies the game manager after every later load (`SceneLoaader`), and the
// analytics facade of the level. The course, the player cars and the driving are added to the
// same scene by BuildLevelScene's later steps.
#include "content/content_assets.h"

namespace td::content {

inline constexpr int LevelSceneIndex = 2;

void BuildLevelScene(const ContentAssets& assets);

}  // namespace td::content
