#pragma once
// The level turbo's activation event. The turbo button itself comes with the boosts; the car
// control and the screen manager subscribe to this event while they are enabled.
#include "platform/events.h"

namespace td {

class UITurboBooster {
public:
    // Raised on every turbo activation.
    static inline Event<> OnActivateLevelTurbo;
};

}  // namespace td
