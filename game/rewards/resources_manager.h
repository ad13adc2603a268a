#pragma once
// The coin counter of a level scene: counts the coins picked up in this level (`coinCounter`,
// 0 at every scene start; the bonus payout reads it), flies a coin icon from each picked-up
// coin's place on screen to the counter's icon, plays the rising pickup chime on the audio
// source of its own object, and pulses the counter when it counts.
//
// Reach it through ResourcesManager::instance (registered before its first frame, replacing any
// earlier one). Without a camera it logs "No Camera Found!" and disables itself.
#include <cstdint>

#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/rendering.h"
#include "platform/ui.h"

namespace td {

class GameResource;

class ResourcesManager : public Behaviour {
public:
    static inline Ref<ResourcesManager> instance;

    // Projects coins to the screen; the main camera when not set.
    Ref<Camera> targetCamera;
    // The overlay canvas that receives the flying icons (shown on bonus levels only).
    Ref<Transform> targetCanvas;
    // The counter's coin icon, where the flying icons land.
    Ref<RectTransform> coinIcon;
    // Shows the counter.
    Ref<Text> coinCount;
    // Coins collected in this level, counted when their flying icon arrives.
    int32_t coinCounter = 0;
    // Coins picked up whose icon is still on its way (not yet in coinCounter); the payout counts
    // them too, so a coin taken just before the finish is paid.
    int32_t coinsInFlight = 0;
    // The flying coin icon (an interface element copied per pickup).
    Ref<GameObject> coinIconTemplate;
    // Seconds a flying icon takes to reach the counter; also the delay before the counter counts.
    float animationDuration = 0.5f;
    // Pickups so far in this scene (a burst effect on every fifth, starting with the first).
    int32_t particleCounter = 0;
    // The chosen car and its object (recorded only).
    int32_t activatedCarIndex = 0;
    Ref<GameObject> player;

    static constexpr float kPitchStep = 0.007f;

    void Start() override;

    // Flies one copy of `iconTemplate` from the coin's place on screen to `destination`.
    // `effect` is not used.
    void ExecutePickup(GameResource* resource, GameObject* iconTemplate, GameObject* effect,
                       RectTransform* destination);
    int GetCurrentCoinsCount() const { return coinCounter; }
    // Adds coinCounter to "currentCash".
    void AddBonusCoins();
    // Records the car index and the gameplay controller's car object with that index.
    void SetActiveCarIndex(int index);

    // The audio source that plays the pickup chime (on this object), or null.
    AudioSource* pickupSound() const;
};

}  // namespace td
