#pragma once
// The flow tests' fixture: a fresh headless World, an in-memory store and recording services per
// test, the run-wide statics back at their launch values, and builders for the persistent root
// (game manager, screen manager, economy, analytics) and the level manager of a small hub scene.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/prefs/memory_store.h"
#include "engine/services/analytics_recorder.h"
#include "engine/services/attribution_recorder.h"
#include "game/flow/dont_reload.h"
#include "game/flow/game_manager.h"
#include "game/flow/game_play.h"
#include "game/flow/level_manager.h"
#include "game/flow/scene_loaader.h"
#include "game/liveops/analytics_controller.h"
#include "game/liveops/example_remote_config_abtests.h"
#include "game/rewards/economy_manager.h"
#include "game/ui/ui_manager.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/services.h"
#include "tests/support/log_capture.h"

namespace td::test {

// Counts how often its object is switched on: one per screen the screen manager opens.
class EnableCounter : public Behaviour {
public:
    int enables = 0;
    void OnEnable() override { ++enables; }
};

// The objects of the persistent root the tests look at.
struct ManagerRoot {
    GameObject* root = nullptr;
    GameManager* gm = nullptr;
    UiManager* ui = nullptr;
    GameObject* mainMenu = nullptr;
    GameObject* upperPanel = nullptr;
    GameObject* restartButton = nullptr;
    GameObject* rateUsPanel = nullptr;
    EnableCounter* complete = nullptr;  // on "CompleteDialogue"
    EnableCounter* fail = nullptr;      // on "FailDialogue"
};

class FlowTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The persistent root as the hub scene holds it. `withUi` false leaves the screen manager,
    // the economy and analytics out, so every call on them is skipped.
    ManagerRoot BuildRoot(bool withUi = true);

    // A level manager on its own object, the plain order 1..22.
    LevelManager* BuildLevelManager(const std::vector<int32_t>& exclude = {}) {
        BuildScope scope;
        auto* lm = GameObject::Create("LevelManager")->AddComponent<LevelManager>();
        lm->SetSequence();
        lm->excludeLevels = exclude;
        return lm;
    }

    // A remote configuration holder that never fetches; tests set its switches.
    ExampleRemoteConfigABtests* BuildRemote();

    // Runs frames until `seconds` of real time have passed (the headless frame is 1/60 s).
    void RunSeconds(double seconds) { world->RunSeconds(seconds); }

    std::optional<World> world;
    AttributionRecorder* attribution = nullptr;
    AnalyticsRecorder* analytics = nullptr;
};

}  // namespace td::test
