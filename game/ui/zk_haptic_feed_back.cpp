#include "game/ui/zk_haptic_feed_back.h"

#include "game/ui/sound_manager.h"
#include "platform/log.h"
#include "platform/services.h"

namespace td {

std::int64_t ZK_HapticFeedBack::DurationOf(HapticTypes type) {
    switch (type) {
        case HapticTypes::LightImpact:
            return 10;
        case HapticTypes::MediumImpact:
            return 20;
        case HapticTypes::HeavyImpact:
            return 40;
    }
    return 0;
}

VibratorService& ZK_HapticFeedBack::vibrator() {
    return Services::Vibrator();
}

void ZK_HapticFeedBack::Generate(HapticTypes type) {
    // Without a sound manager the setting cannot be read, so the request vibrates.
    const SoundManager* manager = SoundManager::instance.get();
    if (manager && !manager->canHaptic) return;
    const std::int64_t milliseconds = DurationOf(type);
    if (milliseconds <= 0) {
        // Fallback: an unknown strength vibrates not at all.
        Log::Error("ZK_HapticFeedBack: unknown haptic type ", static_cast<int32_t>(type), "; no vibration");
        return;
    }
    Vibrate(milliseconds);
}

void ZK_HapticFeedBack::Vibrate(std::int64_t milliseconds) {
    VibratorService& device = vibrator();
    // A device without a vibrator does nothing.
    if (!device.HasVibrator()) return;
    device.Vibrate(milliseconds);
}

}  // namespace td
