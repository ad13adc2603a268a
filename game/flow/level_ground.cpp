/*
 * Applies the remote ground switch whenever the component is enabled, hiding the object as well as
 * showing it.
 */
#include "game/flow/level_ground.h"

#include "game/liveops/example_remote_config_abtests.h"

namespace td {

void LevelGround::OnEnable() {
    const ExampleRemoteConfigABtests* remote = ExampleRemoteConfigABtests::_instance.get();
    if (!remote) return;
    if (GameObject* ground = NewGround) ground->SetActive(remote->NewGround);
}

}  // namespace td
