#include "game/driving/brake_lights.h"

#include "game/flow/game_play.h"

namespace td {

void BrakeLights::Switch(bool on) {
    GamePlay* play = GamePlay::instance;
    if (!play) return;
    GameObject* car = play->ActiveCarObject();
    if (!car) return;
    if (car_.get() != car) {
        car_ = car;
        Transform* lights = car->transform()->Find(kChildName);
        lights_ = lights ? lights->gameObject() : nullptr;
    }
    if (GameObject* lights = lights_.get(); lights && lights->activeSelf() != on) lights->SetActive(on);
}

}  // namespace td
