#pragma once
// A collectible that flies into the camera and shrinks away when something tagged with a tag
// containing "Player" enters its trigger volume. It counts nothing.
#include "platform/engine.h"

namespace td {

class Collider;

class CoinCollector : public Behaviour {
public:
    static constexpr float kFlightDuration = 0.5f;
    static constexpr float kShrinkDuration = 1.f;

    // Where it flies: the main camera's first child (set at pickup).
    Ref<Transform> targetPosition;

    void OnTriggerEnter(Collider& other) override;
};

}  // namespace td
