/*
 * Holds the level's coin totals and animates the pickup icon. Start zeroes the counts and looks up
 * the car and the camera; ExecutePickup handles only the picture and leaves the counts alone, and
 * AddBonusCoins pays `coinCounter` into the stored cash.
 */
#include "game/rewards/resources_manager.h"

#include "game/flow/game_play.h"
#include "game/flow/player_keys.h"
#include "game/rewards/game_resource.h"
#include "platform/audio.h"
#include "platform/log.h"
#include "platform/tween.h"

namespace td {

void ResourcesManager::Start() {
    instance = this;
    coinCounter = 0;
    coinsInFlight = 0;
    if (GamePlay* play = GamePlay::instance) player = play->ActiveCarObject();
    if (!targetCamera) targetCamera = Camera::main();
    if (!targetCamera) {
        Log::Error("No Camera Found!");
        SetEnabled(false);
    }
}

void ResourcesManager::ExecutePickup(GameResource* resource, GameObject* iconTemplate, GameObject* /*effect*/,
                                     RectTransform* destination) {
    Camera* camera = targetCamera;
    // The camera is checked again here because disabling the component does not stop others from
    // calling this method.
    if (!resource || !iconTemplate || !camera) return;
    GameObject* icon = Instantiate(iconTemplate, targetCanvas.get());
    if (!icon) return;
    icon->SetActive(true);
    RectTransform* rect = icon->rectTransform();
    if (!rect) {
        Destroy(icon);
        return;
    }
    // Put the icon over the coin: anchor it at the coin's viewport point, take that place as
    // its anchored position, then anchor it at the centre again.
    const Vector3 viewport = camera->WorldToViewportPoint(resource->transform()->position());
    rect->anchorMin = rect->anchorMax = Vector2{viewport.x, viewport.y};
    const Vector3 local = rect->localPosition();
    rect->anchoredPosition = Vector2{local.x, local.y};
    rect->anchorMin = rect->anchorMax = Vector2{0.5f, 0.5f};
    if (destination) {
        // Reparenting with `true` keeps the icon's place on screen. With its anchors at the
        // centre, anchored position zero is the middle of the destination, which is where the
        // tween ends.
        rect->SetParent(destination, true);
        Tween::AnchorPos(rect, Vector2::zero(), animationDuration);
    }
    // The same duration as the tween, so the icon goes when it lands; without a destination it
    // stays over the coin for that time.
    Destroy(icon, animationDuration);
}

// The counter is not cleared, so call this once per payout: with 12 coins, cash of 100 becomes
// 112, and a second call would make it 124.
void ResourcesManager::AddBonusCoins() {
    Keys::CurrentCash.Set(Keys::CurrentCash.Get() + coinCounter);
}

void ResourcesManager::SetActiveCarIndex(int index) {
    activatedCarIndex = index;
    GamePlay* play = GamePlay::instance;
    if (!play || index < 0 || index >= static_cast<int>(play->playerCars.size())) {
        // `activatedCarIndex` keeps the rejected index; only the car object is cleared.
        player = nullptr;
        return;
    }
    player = play->playerCars[static_cast<size_t>(index)];
}

AudioSource* ResourcesManager::pickupSound() const {
    return GetComponent<AudioSource>();
}

}  // namespace td
