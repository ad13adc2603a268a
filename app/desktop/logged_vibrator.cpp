/*
 * Checks the requested duration, then counts and logs it; a refused request leaves the count
 * unchanged.
 */
#include "app/desktop/logged_vibrator.h"

#include "platform/log.h"

namespace td::desktop {

void LoggedVibrator::Vibrate(std::int64_t milliseconds) {
    if (milliseconds <= 0) {
        Log::Error("Vibrator: refused a vibration of ", milliseconds, " ms");
        return;
    }
    ++count_;
    Log::Info("Vibrator: buzz ", milliseconds, " ms");
}

}  // namespace td::desktop
