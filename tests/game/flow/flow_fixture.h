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
    void SetUp() override {
        world.emplace();
        PlayerPrefs::Install(std::make_unique<MemoryStore>());
        attribution = &Services::Install(std::make_unique<AttributionRecorder>());
        analytics = &Services::Install(std::make_unique<AnalyticsRecorder>());
        SceneLoaader::checkBefore = false;
        SceneLoaader::delaySceneLoader = 0.f;
        UiManager::onceloading = true;
    }
    void TearDown() override {
        world.reset();
        Services::Reset();
        PlayerPrefs::Install(nullptr);
    }

    // The persistent root as the hub scene holds it. `withUi` false leaves the screen manager,
    // the economy and analytics out, so every call on them is skipped.
    ManagerRoot BuildRoot(bool withUi = true) {
        ManagerRoot m;
        BuildScope scope;
        m.root = GameObject::Create("Managers");
        m.root->AddComponent<DontReload>();
        m.gm = m.root->AddComponent<GameManager>();
        if (!withUi) return m;
        m.root->AddComponent<EconomyManager>();
        m.root->AddComponent<AnalyticsController>();
        GameObject* canvas = GameObject::CreateUI("Canvas", m.root->transform());
        m.ui = canvas->AddComponent<UiManager>();
        auto child = [&](const std::string& name, Transform* parent, bool active) {
            GameObject* go = GameObject::CreateUI(name, parent);
            go->SetActive(active);
            return go;
        };
        m.mainMenu = child("ui_MainMenu", canvas->transform(), false);
        m.upperPanel = child("ui_UpperPanel", canvas->transform(), true);
        m.restartButton = child("restartButton", canvas->transform(), true);
        m.rateUsPanel = child("rateUsPanel", canvas->transform(), false);
        GameObject* end = child("ui_LevelComplete", canvas->transform(), false);
        m.complete = child("CompleteDialogue", end->transform(), false)->AddComponent<EnableCounter>();
        m.fail = child("FailDialogue", end->transform(), false)->AddComponent<EnableCounter>();
        m.ui->ui_MainMenu = m.mainMenu;
        m.ui->ui_UpperPanel = m.upperPanel;
        m.ui->restartButton = m.restartButton;
        m.ui->rateUsPanel = m.rateUsPanel;
        m.ui->ui_LevelComplete = end;
        return m;
    }

    // A level manager on its own object, the plain order 1..22.
    LevelManager* BuildLevelManager(const std::vector<int32_t>& exclude = {}) {
        BuildScope scope;
        auto* lm = GameObject::Create("LevelManager")->AddComponent<LevelManager>();
        lm->SetSequence();
        lm->excludeLevels = exclude;
        return lm;
    }

    // A remote configuration holder that never fetches; tests set its switches.
    ExampleRemoteConfigABtests* BuildRemote() {
        BuildScope scope;
        auto* remote = GameObject::Create("RemoteConfig")->AddComponent<ExampleRemoteConfigABtests>();
        remote->initializeOnStart = false;
        return remote;
    }

    // Runs frames until `seconds` of real time have passed (the headless frame is 1/60 s).
    void RunSeconds(double seconds) { world->RunSeconds(seconds); }

    std::optional<World> world;
    AttributionRecorder* attribution = nullptr;
    AnalyticsRecorder* analytics = nullptr;
};

}  // namespace td::test
