#pragma once
// The level tests' fixture: a fresh headless World with the game's real scenes, an in-memory
// store and the headless services; helpers that start the game at a chosen level and wait until
// that level stands ready for its first touch.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>

#include "content/levels/level_hud.h"
#include "content/register_content.h"
#include "engine/core/world.h"
#include "engine/prefs/memory_store.h"
#include "game/flow/game_manager.h"
#include "game/flow/game_play.h"
#include "game/flow/player_keys.h"
#include "game/flow/scene_loaader.h"
#include "game/ui/ui_manager.h"
#include "platform/prefs.h"
#include "platform/services.h"
#include "platform/ui.h"

namespace td::test {

class LevelTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    bool RunUntil(const std::function<bool()>& done, double seconds = 30);
    // Boots the game with level `id` next (the rate prompt already answered) and waits until its
    // level scene is ready for the first touch.
    bool BootToLevel(int id);

    std::optional<World> world;
};

}  // namespace td::test
