/*
 * Holds one process-wide callback that start-up code installs and the frame loop runs; an unset
 * one is skipped.
 */
#include "engine/core/frame_hooks.h"

#include <utility>

namespace td {
namespace {
std::function<void()>& Pump() {
    static std::function<void()> pump;
    return pump;
}
}  // namespace

void FrameHooks::SetServicePump(std::function<void()> pump) { Pump() = std::move(pump); }

void FrameHooks::RunServicePump() {
    if (Pump()) Pump()();
}

}  // namespace td
