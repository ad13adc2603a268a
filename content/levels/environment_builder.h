#pragma once
// The environments: each one a prefab built from its data file under
// assets/Resources/AllEnvironments/<t>/Environment<t>.json: the sun, the `EnvSetting` with the
// environment's fog, ambient and sky colours, post-processing preset and shadow distance, the
// scenery that fits its kind, and the Halloween dressing where it has one.
#include <string>

#include "platform/engine.h"
#include "platform/json.h"

namespace td::content {

// The resource path of the night environment's data (the level scene builds it in place).
inline constexpr const char* kNightEnvironmentPath = "AllEnvironments/Night/EnvironmentNight";

// Registers the prefab builders of the day environments "AllEnvironments/<t>/Environment<t>".
void RegisterEnvironmentPrefabs();

// Builds one environment from its data under `parent`; `source` names the data in logs. A
// malformed value is logged and its default kept.
GameObject* BuildEnvironment(const Json& data, const std::string& source, Transform* parent = nullptr);

}  // namespace td::content
