#pragma once
// Builds each hazard of a level as scene objects with their looks, colliders and the components
// that give them their behaviour (parked cars with alarms, stoppers, barriers, cones, gates,
// spike strips, swinging, sliding, moving and spinning obstacles, speed breakers, fatal zones).
// Each hazard's root is named "Hazard<k>" (k its place in the level file), so tools and the bot
// find it; its moving part, where it has one, is the child "Moving".
#include <string>

#include "content/levels/level_data.h"
#include "platform/audio.h"
#include "platform/engine.h"

namespace td::content {

inline constexpr const char* kMovingPartName = "Moving";
// The trigger volume of a hazard that waits for the player (ArrivalWake).
inline constexpr const char* kWakeZoneName = "WakeZone";

// The name of hazard k's root.
std::string HazardObjectName(int index);

// Builds hazard `index` of a level under `parent` (the level template's hazard group).
GameObject* BuildHazard(const HazardData& hazard, int index, Transform* parent);

// The parked-car alarm, synthesised once and registered as "carAlarm".
AudioClipRef CarAlarmClip();

}  // namespace td::content
