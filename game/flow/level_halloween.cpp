/*
 * Reads the remote seasonal switch on every enable, so a later change shows only after enabling
 * again.
 */
#include "game/flow/level_halloween.h"

#include "game/liveops/example_remote_config_abtests.h"

namespace td {

void LevelHalloween::OnEnable() {
    const ExampleRemoteConfigABtests* remote = ExampleRemoteConfigABtests::_instance.get();
    if (!remote) return;
    if (GameObject* asset = Asset) asset->SetActive(remote->UseHalloween);
}

}  // namespace td
