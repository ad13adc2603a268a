#pragma once
// The content tests' fixture: a fresh headless World with the game's real scenes registered, an
// in-memory store and the headless services, the run-wide statics back at their launch values,
// and helpers that play the real scenes from boot the way a player's taps would.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "content/register_content.h"
#include "engine/core/world.h"
#include "engine/prefs/memory_store.h"
#include "engine/services/headless_services.h"
#include "game/flow/game_manager.h"
#include "game/flow/level_manager.h"
#include "game/flow/scene_loaader.h"
#include "game/ui/ui_manager.h"
#include "platform/local_time.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/services.h"
#include "platform/ui.h"
#include "tests/support/log_capture.h"

namespace td::test {

class ContentTest : public ::testing::Test {
protected:
    static constexpr LocalDateTime kToday{2026, 6, 1, 10, 0, 0};

    void SetUp() override;
    void TearDown() override;
    // The headless services; a test may install other ones here.
    virtual void InstallServices() { Services::InstallHeadlessDefaults(); }

    int ActiveScene() const { return SceneManager::GetActiveScene().buildIndex; }
    GameManager::GameStates State() const;
    bool Shown(const std::string& name) const;
    std::string TextOf(const std::string& name) const;

    // Runs frames until `done` holds; false when `seconds` of real time pass first.
    bool RunUntil(const std::function<bool()>& done, double seconds = 30);
    // A tap as the player's finger makes it; the frame after lets the input step take it.
    void Tap(const std::string& name);

    // Boots and plays on until a level waits for its first touch.
    void BootToLevel();
    // After a level's exit: waits until the next level scene is in and ready. A reward car
    // offered after the payout is declined, as a player moving on would.
    void WaitForNextLevel();
    // Starts the level and ends it as the finish (true) or the last life (false) would.
    void PlayLevel(bool win);
    int32_t Stored(const char* key) const { return PlayerPrefs::GetInt(key, 0); }
    int32_t CurrentLevelId() const;

    std::optional<World> world;
    HeadlessServices headless;
};

}  // namespace td::test
