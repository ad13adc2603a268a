#pragma once
// Seasonal dressing of an environment: `Asset` is shown while the remote switch "use_halloween"
// is on. With no remote configuration holder the dressing stays as the scene set it.
#include "platform/engine.h"

namespace td {

class LevelHalloween : public Behaviour {
public:
    // The Halloween decorations.
    Ref<GameObject> Asset;

    void OnEnable() override;
};

}  // namespace td
