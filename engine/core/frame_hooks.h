#pragma once
// Hooks the frame loop calls that belong to layers wired at start-up.
#include <functional>

namespace td {

struct FrameHooks {
    // Delivers service callbacks; called once per frame after input, before Update.
    static void SetServicePump(std::function<void()> pump);
    static void RunServicePump();
};

}  // namespace td
