/*
 * Turns the first matching trigger entry into a single pass that enables the held behaviours.
 */
#include "game/driving/arrival_wake.h"

#include "game/driving/ping_pong_movement.h"
#include "platform/physics.h"

namespace td {

void ArrivalWake::OnTriggerEnter(Collider& other) {
    if (other.gameObject()->tag.find("Player") == std::string::npos) return;
    Wake();
}

void ArrivalWake::Wake() {
    if (woken) return;
    woken = true;
    for (const Ref<Behaviour>& ref : sleepers) {
        Behaviour* b = ref;
        if (!b) continue;
        // Set before enabling, so with phase 2 at time 10 the start is 8 and the swing is already
        // 2 seconds in.
        if (auto* swing = dynamic_cast<PingPongMovement*>(b)) swing->startTime = Time::time() - phase;
        b->SetEnabled(true);
    }
}

}  // namespace td
