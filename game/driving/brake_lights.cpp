/*
 * Looks up the active car at each switch and caches its light child per lamp, while a frame stamp
 * tells LateUpdate whether the reverse light was raised this frame.
 */
#include "game/driving/brake_lights.h"

#include "game/flow/game_play.h"

namespace td {

void BrakeLights::Switch(Lamp& lamp, const char* childName, bool on) {
    GamePlay* play = GamePlay::instance;
    if (!play) return;
    GameObject* car = play->ActiveCarObject();
    if (!car) return;
    if (lamp.car.get() != car) {
        // The car is stored even when the child is missing, so the search by name runs once per
        // car change.
        lamp.car = car;
        Transform* lights = car->transform()->Find(childName);
        lamp.lights = lights ? lights->gameObject() : nullptr;
    }
    if (GameObject* lights = lamp.lights.get(); lights && lights->activeSelf() != on) lights->SetActive(on);
}

void BrakeLights::ReverseLightOn() {
    reverseFrame_ = Time::frameCount();
    Switch(reverse_, kReverseChildName, true);
}

void BrakeLights::LateUpdate() {
    if (reverseFrame_ != Time::frameCount() && reverse_.lights) Switch(reverse_, kReverseChildName, false);
}

}  // namespace td
