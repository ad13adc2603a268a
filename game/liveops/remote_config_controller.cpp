/*
 * Writes one log line when asked to load; no setting changes.
 */
#include "game/liveops/remote_config_controller.h"

#include "platform/log.h"

namespace td {

void RemoteConfigController::LoadRemoteSettings() {
    Log::Info("RemoteConfigController: LoadRemoteSettings***");
}

}  // namespace td
