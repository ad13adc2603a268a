#include "game/driving/brake_lights.h"

#include "game/flow/game_play.h"

namespace td {

void BrakeLights::Switch(bool on) {
    GamePlay* play = GamePlay::instance;
    if (!play) return;
    GameObject* car = play->ActiveCarObject();
    if (!car) return;
    if (Transform* lights = car->transform()->Find(kChildName)) lights->gameObject()->SetActive(on);
}

}  // namespace td
