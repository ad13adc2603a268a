/*
 * Loads the content data once, writes the run's choices into it, and registers four scenes whose
 * builders share that one set of assets. The choices must go in before the registrations, because
 * the builders see the data only through a pointer to const. The two hub indices run the same
 * builder and differ only in the win-screen style they pass.
 */
#include "content/register_content.h"

#include <memory>

#include "content/boot_scene.h"
#include "content/content_assets.h"
#include "content/hub_scene.h"
#include "content/level_scene.h"
#include "platform/engine.h"
#include "platform/log.h"

namespace td::content {

void RegisterContent(const ContentChoices& choices) {
    // The data is read once per run; every later load of a scene builds from the same assets.
    const std::shared_ptr<ContentAssets> loaded = LoadContentAssets();
    if (choices.garageStyle && loaded->tuning) loaded->tuning->garageStyle = *choices.garageStyle;
    if (choices.level) {
        // Both ends count: if maxLevels were 40, then 1 and 40 would be accepted, while 0 and 41
        // would be logged and leave testLevel as loaded.
        if (*choices.level >= 1 && *choices.level <= loaded->levels.maxLevels) {
            loaded->levels.testLevel = *choices.level;
        } else {
            Log::Error("tapdrive: there is no level ", *choices.level, " (levels 1 to ",
                       loaded->levels.maxLevels, "); playing the player's next level");
        }
    }
    const std::shared_ptr<const ContentAssets> assets = loaded;
    // Each lambda holds its own copy of the shared pointer, so the assets outlive this function
    // for as long as a registration exists.
    SceneManager::Register(BootSceneIndex, "Boot", [assets] { BuildBootScene(*assets); });
    SceneManager::Register(HubSceneIndex, "Hub",
                           [assets] { BuildHubScene(*assets, ui::WinScreenStyle::Classic); });
    SceneManager::Register(LevelSceneIndex, "Level", [assets] { BuildLevelScene(*assets); });
    SceneManager::Register(AlternativeHubSceneIndex, "HubNewWinScreen",
                           [assets] { BuildHubScene(*assets, ui::WinScreenStyle::Alternative); });
}

}  // namespace td::content
