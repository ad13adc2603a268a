/*
 * Schedules the return of the game state to Ready when a component is enabled, except on the run's
 * first enable.
 */
#include "game/flow/scene_loaader.h"

#include "game/flow/game_manager.h"
#include "platform/log.h"

namespace td {

void SceneLoaader::OnEnable() {
    if (checkBefore) Invoke("LoadGivenScene", delaySceneLoader, [this] { LoadGivenScene(); });
    // Set after the check, so the first enable leaves both values ready for the next.
    delaySceneLoader = kDelay;
    checkBefore = true;
}

void SceneLoaader::LoadGivenScene() {
    if (GameManager* gm = GameManager::instance) {
        gm->SetGameState(GameStates::Ready, "scene loaded");
    } else {
        Log::Error("SceneLoaader: no game manager; the game state is not reset");
    }
}

}  // namespace td
