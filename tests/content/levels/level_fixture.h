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
    void SetUp() override {
        Services::Reset();
        PlayerPrefs::Install(std::make_unique<MemoryStore>());
        Services::InstallHeadlessDefaults();
        world.emplace();
        SceneLoaader::checkBefore = false;
        SceneLoaader::delaySceneLoader = 0.f;
        UiManager::onceloading = true;
        content::RegisterContent();
    }
    void TearDown() override {
        world.reset();
        Services::Reset();
        PlayerPrefs::Install(nullptr);
    }

    bool RunUntil(const std::function<bool()>& done, double seconds = 30) {
        for (int64_t frame = 0; frame < static_cast<int64_t>(seconds * 60); ++frame) {
            if (done()) return true;
            world->RunFrames(1);
        }
        return done();
    }
    // Boots the game with level `id` next (the rate prompt already answered) and waits until its
    // level scene is ready for the first touch.
    bool BootToLevel(int id) {
        Keys::MainLevelNo.Set(id - 1);
        Keys::ListLevelNo.Set(id - 1);
        Keys::LevelId.Set(id - 1);
        Keys::RateUsDemo.Set(1);
        SceneManager::LoadScene(0);
        return RunUntil([] {
            GameManager* gm = GameManager::instance;
            GamePlay* play = GamePlay::instance;
            GameObject* control = UiAutomation::Find(content::kSteeringControlName);
            return SceneManager::GetActiveScene().buildIndex == 2 && gm &&
                   gm->gameState == GameStates::Ready && play && play->activeLevel && play->activeCar &&
                   control && UiAutomation::CanTap(control).ok();
        });
    }

    std::optional<World> world;
};

}  // namespace td::test
