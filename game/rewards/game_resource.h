#pragma once
// A coin on the road (its object has a trigger volume). The car (tag exactly "Player") collects
// it by touching it: a coin icon flies to the counter, the counter counts `value` when the icon
// arrives, a chime plays a little higher than the last (1.0, 1.007, 1.014 ...), a light
// vibration, and the coin vanishes. Every fifth pickup of the scene, the first included, spawns
// a 1 s burst effect. Lifting the finger brings the chime back to pitch 1. Within 5 units of the
// active car a coin is pulled toward it (a 1 s move tween, restarted every frame).
#include <cstdint>

#include "platform/engine.h"
#include "platform/tween.h"

namespace td {

class Collider;

class GameResource : public Behaviour {
public:
    enum class ResourceType : int32_t { Coin = 0, Cube = 1 };

    static constexpr const char* kPlayerTag = "Player";
    static constexpr float kMagnetRange = 5.f;
    static constexpr float kMagnetDuration = 1.f;

    // Kind of item; both kinds count as coins.
    ResourceType resourceType = ResourceType::Coin;
    // How much the item adds to the counter.
    int32_t value = 1;
    // Burst effect spawned on every fifth pickup (a template, copied and destroyed after 1 s).
    Ref<GameObject> coinParticle;

    void Update() override;
    void OnTriggerEnter(Collider& other) override;

    // Plays the pickup chime, then raises its pitch by 0.007.
    void PlaySound();
    // The pickup chime back to pitch 1.
    void ResetPitch();
    // The counter counts this coin (scheduled when the coin is picked up).
    void IncrementCounter();

private:
    // The magnet's tween of this copy.
    struct Live {
        Live() = default;
        Live(const Live&) {}
        Live& operator=(const Live&) { return *this; }
        Tween magnet;
    } live_;
};

}  // namespace td
