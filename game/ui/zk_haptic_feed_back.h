#pragma once
// Vibration feedback: three strengths, each a fixed duration sent to the device's vibrator.
//
// Generate() asks the sound manager whether vibration is on; without a sound manager it vibrates
// (the setting cannot be read). On a device without a vibrator nothing happens.
#include <cstdint>

namespace td {

class VibratorService;

enum class HapticTypes : int32_t {
    LightImpact = 0,   // 10 ms
    MediumImpact = 1,  // 20 ms
    HeavyImpact = 2,   // 40 ms
};

class ZK_HapticFeedBack {
public:
    // Vibrates for the type's duration when there is no sound manager or vibration is enabled.
    static void Generate(HapticTypes type);
    // Sends one vibration of `milliseconds` to the vibrator.
    static void Vibrate(std::int64_t milliseconds);
    // The duration of a strength; 0 for a value outside the enumeration.
    static std::int64_t DurationOf(HapticTypes type);

    // The device's vibrator. It is looked up on every request rather than kept, so a service
    // replaced at run time (tests, a backend switch) is never reached through a stale handle.
    static VibratorService& vibrator();
};

}  // namespace td
