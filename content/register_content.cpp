#include "content/register_content.h"

#include "platform/engine.h"

namespace td::content {

void RegisterContent() {
    // The boot scene: the game's start-up lands here and moves on from it.
    SceneManager::Register(0, "Boot", [] { GameObject::Create("Boot"); });
}

}  // namespace td::content
