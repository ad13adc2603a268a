#include "game/flow/dont_reload.h"

#include "game/flow/game_manager.h"

namespace td {

void DontReload::Awake() {
    DontReload* registered = instance;
    if (!registered) {
        DontDestroyOnLoad(gameObject());
        instance = this;
        return;
    }
    if (registered->gameObject() == gameObject()) return;
    if (GameManager* gm = GameManager::instance) gm->Init();
    // Switched off first so that nothing under the copy wakes or starts before the removal at
    // the end of the frame.
    gameObject()->SetActive(false);
    Destroy(gameObject());
}

}  // namespace td
