#pragma once
// Alternative ground of a level: `NewGround` is shown while the remote switch
// "use_new_background" is on. With no remote configuration holder it stays as the scene set it.
#include "platform/engine.h"

namespace td {

class LevelGround : public Behaviour {
public:
    // The new ground object.
    Ref<GameObject> NewGround;

    void OnEnable() override;
};

}  // namespace td
