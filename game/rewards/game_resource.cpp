/*
 * Handles one coin from magnet to counter. Update() pulls it toward the car, the trigger books its
 * value as in flight and hides it, and a delayed IncrementCounter() moves that value into the
 * level's count once the icon animation time has passed. The shared ResourcesManager holds both
 * totals, so their sum includes a picked-up coin throughout, even if the level is paid out before
 * the counter catches up.
 */
#include "game/rewards/game_resource.h"

#include <string>

#include "game/flow/game_play.h"
#include "game/flow/player_keys.h"
#include "game/rewards/resources_manager.h"
#include "game/ui/zk_haptic_feed_back.h"
#include "platform/audio.h"
#include "platform/input.h"
#include "platform/physics.h"

namespace td {

void GameResource::Update() {
    // Releasing the button or touch ends the rising run of pickup sounds.
    if (Input::GetMouseButtonUp(0)) ResetPitch();
    // The magnet: a new move toward the car every frame while it is in range. The newest move
    // decides where the coin is, so the previous one is simply ended.
    GamePlay* play = GamePlay::instance;
    GameObject* car = play ? play->ActiveCarObject() : nullptr;
    if (!car) return;
    const Vector3 target = car->transform()->position();
    if (Vector3::Distance(transform()->position(), target) < kMagnetRange) {
        live_.magnet.Kill();
        live_.magnet = Tween::Move(transform(), target, kMagnetDuration, false);
    }
}

void GameResource::OnTriggerEnter(Collider& other) {
    // Without a manager the coin is left in place, uncollected.
    if (other.gameObject()->tag != kPlayerTag) return;
    ResourcesManager* manager = ResourcesManager::instance;
    if (!manager) return;
    manager->ExecutePickup(this, manager->coinIconTemplate, nullptr, manager->coinIcon);
    // Tested before the increment, on a counter shared by the coins: the effect appears at counts
    // 0, 5, 10 and so on.
    if (manager->particleCounter % 5 == 0) {
        if (GameObject* effect = coinParticle) {
            GameObject* burst = Instantiate(effect, transform()->position(), Quaternion::identity());
            if (burst) {
                burst->SetActive(true);
                Destroy(burst, 1.f);
            }
        }
    }
    ++manager->particleCounter;
    manager->coinsInFlight += value;
    // The delayed call runs on this coin, which is why the coin is deactivated below and not
    // destroyed.
    Invoke("IncrementCounter", manager->animationDuration, [this] { IncrementCounter(); });
    PlaySound();
    live_.magnet.Kill();
    gameObject()->SetActive(false);
    ZK_HapticFeedBack::Generate(HapticTypes::LightImpact);
}

void GameResource::PlaySound() {
    ResourcesManager* manager = ResourcesManager::instance;
    AudioSource* source = manager ? manager->pickupSound() : nullptr;
    if (!source) return;
    source->Play();
    // Raised after playing, so this coin sounds at the current pitch and the next one a step
    // higher.
    source->pitch += ResourcesManager::kPitchStep;
}

void GameResource::ResetPitch() {
    ResourcesManager* manager = ResourcesManager::instance;
    if (AudioSource* source = manager ? manager->pickupSound() : nullptr) source->pitch = 1.f;
}

void GameResource::IncrementCounter() {
    ResourcesManager* manager = ResourcesManager::instance;
    if (!manager) return;
    // Paired with the addition to `coinCounter` below by the same value: 7 counted and 2 in flight
    // become 8 and 1 for a coin worth 1, and the sum stays 9.
    manager->coinsInFlight -= value;
    Text* label = manager->coinCount;
    // The pulse restarts only when the previous one has ended.
    if (label && !Tween::IsTweening(label->gameObject())) {
        for (TweenAnimation* pulse : label->gameObject()->GetComponents<TweenAnimation>()) pulse->Restart();
        if (RectTransform* icon = manager->coinIcon) {
            for (TweenAnimation* pulse : icon->gameObject()->GetComponents<TweenAnimation>())
                pulse->Restart();
        }
    }
    manager->coinCounter += value;
    if (label) label->text = std::to_string(manager->coinCounter);
    // Stores the running total, not this coin's value, so each write replaces the last.
    Keys::Coins.Set(static_cast<float>(manager->coinCounter));
}

}  // namespace td
