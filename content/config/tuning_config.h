#pragma once
// The shipped tuning asset (SOBrunexExtraSettings) from Config/tuning.json. Keys are the asset's
// field names, and "GarageStyle" ("hub" or "vehicle_shop") for the garage the level holds. A value
// left out keeps the new-asset value of the field; a bad value is logged and the new-asset value
// used.
#include <memory>
#include <string>

#include "game/flow/so_brunex_extra_settings.h"
#include "platform/json.h"

namespace td::content {

inline constexpr const char* TuningPath = "Config/tuning";

// Reads a tuning document (null reads as empty). `file` names it in log lines.
SOBrunexExtraSettings ReadTuning(const Json* document, const std::string& file);
// The shipped asset, shared by every reader of the run.
std::shared_ptr<SOBrunexExtraSettings> LoadTuning();

}  // namespace td::content
