#pragma once
// What kind of build this is, per World: Application::isDevelopmentBuild() reads it. It starts as
// the build type says (TAPDRIVE_DEVELOPMENT_BUILD: 1 for Debug); a test may change it to try
// both kinds in one binary.
#include "engine/core/world.h"

namespace td {

class BuildInfo final : public FrameSystem {
public:
    static constexpr bool kDevelopmentBuild = TAPDRIVE_DEVELOPMENT_BUILD != 0;
    bool developmentBuild = kDevelopmentBuild;
};

}  // namespace td
