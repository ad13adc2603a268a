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

    void SetUp() override {
        Services::Reset();
        PlayerPrefs::Install(std::make_unique<MemoryStore>());
        InstallServices();
        world.emplace();
        // A fixed day whose daily reward is paid already, so the balances are the levels' own
        // (the daily reward's own tests clear the date).
        LocalTime::Set(kToday);
        PlayerPrefs::SetString("date_last_vip_reward", LocalTime::Format(kToday));
        SceneLoaader::checkBefore = false;
        SceneLoaader::delaySceneLoader = 0.f;
        UiManager::onceloading = true;
        content::RegisterContent();
        headless = FindHeadlessServices();
    }
    void TearDown() override {
        world.reset();
        Services::Reset();
        PlayerPrefs::Install(nullptr);
    }
    // The headless services; a test may install other ones here.
    virtual void InstallServices() { Services::InstallHeadlessDefaults(); }

    int ActiveScene() const { return SceneManager::GetActiveScene().buildIndex; }
    GameManager::GameStates State() const {
        return GameManager::instance ? GameManager::instance->gameState : GameManager::GameStates::Loading;
    }
    bool Shown(const std::string& name) const {
        GameObject* go = UiAutomation::Find(name);
        return go && go->activeInHierarchy();
    }
    std::string TextOf(const std::string& name) const {
        GameObject* go = UiAutomation::Find(name);
        Text* t = go ? go->GetComponent<Text>() : nullptr;
        return t ? t->text : "(no text " + name + ")";
    }

    // Runs frames until `done` holds; false when `seconds` of real time pass first.
    bool RunUntil(const std::function<bool()>& done, double seconds = 30) {
        for (int64_t frame = 0; frame < static_cast<int64_t>(seconds * 60); ++frame) {
            if (done()) return true;
            world->RunFrames(1);
        }
        return done();
    }
    // A tap as the player's finger makes it; the frame after lets the input step take it.
    void Tap(const std::string& name) {
        const UiActionResult result = UiAutomation::Tap(name);
        ASSERT_TRUE(result.ok()) << name << ": " << result.message;
        world->RunFrames(1);
    }

    // Boots and plays on until a level waits for its first touch.
    void BootToLevel() {
        SceneManager::LoadScene(0);
        ASSERT_TRUE(RunUntil([&] {
            return ActiveScene() == 2 && State() == GameStates::Ready && !Shown("loading");
        })) << "no playable level after boot";
    }
    // After a level's exit: waits until the next level scene is in and ready. A reward car
    // offered after the payout is declined, as a player moving on would.
    void WaitForNextLevel() {
        ASSERT_TRUE(RunUntil(
            [&] {
                for (const char* decline : {"NothxBtn", "loseBtn"}) {
                    if (Shown(decline)) UiAutomation::Tap(decline);
                }
                return Shown("loading2");
            },
            10))
            << "the next level never started loading";
        ASSERT_TRUE(RunUntil([&] { return !Shown("loading2") && State() == GameStates::Ready; }, 10))
            << "the next level never became playable";
    }
    // Starts the level and ends it as the finish (true) or the last life (false) would.
    void PlayLevel(bool win) {
        GameManager::instance->GameStart();
        GameManager::instance->LevelComplete(win ? 2.f : 0.5f, win, true);
        const char* dialogue = win ? "CompleteDialogue" : "FailDialogue";
        ASSERT_TRUE(RunUntil([&] { return Shown(dialogue) || Shown("HardLevelPanel"); }, 5)) << dialogue;
    }
    int32_t Stored(const char* key) const { return PlayerPrefs::GetInt(key, 0); }
    int32_t CurrentLevelId() const {
        return LevelManager::instance ? LevelManager::instance->currentLevelId : -1;
    }

    std::optional<World> world;
    HeadlessServices headless;
};

}  // namespace td::test
