/*
 * Settles which surroundings remain once the level starts, either the scene's night environment or
 * a freshly loaded day one.
 */
#include "game/flow/level.h"

#include "game/flow/game_play.h"
#include "platform/log.h"
#include "platform/resources.h"

namespace td {

void Level::Start() {
    LoadEnvironment();
}

void Level::LoadEnvironment() {
    GamePlay* play = GamePlay::instance;
    // Without a gameplay controller there is no night object to keep or remove; a day level still
    // loads its own.
    GameObject* night = play ? play->nightScene.get() : nullptr;
    if (levelType == LevelType::night) {
        if (night) {
            night->transform()->SetParent(nullptr);
            night->SetActive(true);
        }
        return;
    }
    if (night) {
        // Removing the holder removes its child too, so the night object is destroyed by itself
        // only when it has no parent.
        if (Transform* holder = night->transform()->parent())
            Destroy(holder->gameObject());
        else
            Destroy(night);
    }
    CreateEnvironment(EnvironmentPath(static_cast<int32_t>(levelType)));
}

std::string Level::EnvironmentPath(int32_t type) {
    const std::string t = std::to_string(type);
    // Type port, number 3, gives "AllEnvironments/3/Environment3".
    return "AllEnvironments/" + t + "/Environment" + t;
}

GameObject* Level::CreateEnvironment(const std::string& path) {
    GameObject* original = Resources::Load<GameObject>(path);
    if (!original) {
        Log::Error("Level: no environment at ", path);
        return nullptr;
    }
    GameObject* copy = Instantiate(original);
    if (copy) copy->SetActive(true);
    return copy;
}

}  // namespace td
