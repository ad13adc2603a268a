#pragma once
// The desktop has no vibrator motor: vibrations are written to the log (information level), so
// a player running with logs sees the haptics the game asks for. Durations of zero or less are
// refused with an error, as on a phone.
#include <cstdint>

#include "platform/android.h"

namespace td::desktop {

class LoggedVibrator final : public VibratorService {
public:
    bool HasVibrator() const override { return true; }
    void Vibrate(std::int64_t milliseconds) override;
    std::int64_t count() const { return count_; }

private:
    std::int64_t count_ = 0;
};

}  // namespace td::desktop
