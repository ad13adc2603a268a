#pragma once
// The persistent manager root of the hub scene. The first root of the run is kept across scene
// loads; every later copy (each hub load brings one) re-initialises the registered game manager
// and removes itself with everything under it, so exactly one root and one game manager survive.
#include "platform/engine.h"

namespace td {

class DontReload : public Behaviour {
public:
    static inline Ref<DontReload> instance;

    void Awake() override;
};

}  // namespace td
