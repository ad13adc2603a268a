#pragma once
// The World's side of platform/local_time.h: the clock a test or a script has set, per World, so
// each test starts on the device clock.
#include <optional>

#include "engine/core/world.h"
#include "platform/local_time.h"

namespace td {

class LocalClock final : public FrameSystem {
public:
    std::optional<LocalDateTime> fixed;
};

}  // namespace td
