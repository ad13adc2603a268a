#pragma once
// Resets the game state to Ready a little after the scene holding it is loaded again. The first
// enable of any SceneLoaader in the run schedules nothing (the game manager is Ready from its own
// start-up); every later enable sets the state to Ready delaySceneLoader seconds (scaled) later.
// The statics live for the whole run.
#include "platform/engine.h"

namespace td {

class SceneLoaader : public Behaviour {
public:
    // The delay of the state reset; 0.4 from the first enable on.
    static inline float delaySceneLoader = 0.f;
    // False until the first enable of any SceneLoaader.
    static inline bool checkBefore = false;

    void OnEnable() override;
    // The game manager's state becomes Ready.
    void LoadGivenScene();

    static constexpr float kDelay = 0.4f;
};

}  // namespace td
