#pragma once
// The tuning asset: switches and multipliers for the level-complete grading, hard levels, the
// turbo, the acceleration offer, the shop nudge and the car's handling. Read-only at run time;
// shared by std::shared_ptr among the car control, the turbo button, the screen manager and the
// shop nudge. The initialisers are the values of a newly created asset; the shipped values come
// from assets/.
#include <cstdint>

#include "game/garage/garage_style.h"

namespace td {

struct SOBrunexExtraSettings {
    // On a won level the screen manager also shows the final grading panel.
    bool LevelCompleteGrading = false;
    // Carried by the asset; nothing reads it.
    bool SkipInterstitialBelowProgress = false;
    // The shop nudge runs; when false it switches itself off before its first frame.
    bool Enable_ShopEmphasis = false;
    // A won level whose (id + 1) is a multiple of HardLevelsInterval offers the hard-level panel.
    bool Enable_HardLevels = false;
    // The turbo button is available; when false its parent is hidden when it is created.
    bool Enable_TurboBooster = false;
    // After the payout (and after the hard-level choice) the acceleration offer opens.
    bool Enable_RVAcceleration = false;
    // Carried by the asset; nothing reads it.
    bool Enable_RVAcceleration_permanent = false;
    // Period of hard levels; must be positive.
    int32_t HardLevelsInterval = 5;
    // Factor on the car control's straight-line speed value.
    float SpeedMultiplier = 1.f;
    // Factor applied once, at the car control's start, to the maximum engine torque.
    float AccelerationMultiplier = 1.f;
    // Factor applied once, at the car control's start, to the brake torque.
    float BreakForceMultiplier = 1.f;
    // Factor on the straight-line speed value each time the level turbo is activated.
    float LevelTurboMultiplier = 1.5f;
    // Which garage the level scene holds: the hub with its catalogues, or the vehicle shop. Both
    // at once would overwrite each other's car choice every level, so the other style's objects
    // are not built.
    GarageStyle garageStyle = GarageStyle::Hub;
};

}  // namespace td
