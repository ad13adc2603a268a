#pragma once
// A hazard that waits for the player: its moving parts and its gate or spike cycle stand still
// until an object tagged "Player" enters this trigger volume (a sphere around the hazard), and
// then start, so the hazard meets the player however long the level stood before the first
// touch. A swing or slide then counts its rhythm from the wake, `phase` seconds ahead.
#include <vector>

#include "platform/engine.h"

namespace td {

class ArrivalWake : public Behaviour {
public:
    // The behaviours held until the wake (disabled by whoever builds the hazard).
    std::vector<Ref<Behaviour>> sleepers;
    float phase = 0.f;
    bool woken = false;

    void OnTriggerEnter(Collider& other) override;
    // Starts every sleeper (once).
    void Wake();
};

}  // namespace td
