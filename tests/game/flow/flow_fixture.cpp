/*
 * Sets up and takes down the state the flow tests share, and assembles object trees by hand
 * instead of loading a scene. SetUp() creates the world first, then hands the store and both
 * recorders over to their registries and keeps borrowed pointers to the recorders. It also resets
 * statics, which would otherwise carry over between tests in one process. The builders need that
 * world, and BuildRoot() wires the screen manager's fields while its build scope is still open.
 */
#include "tests/game/flow/flow_fixture.h"

namespace td::test {

void FlowTest::SetUp() {
    world.emplace();
    PlayerPrefs::Install(std::make_unique<MemoryStore>());
    attribution = &Services::Install(std::make_unique<AttributionRecorder>());
    analytics = &Services::Install(std::make_unique<AnalyticsRecorder>());
    SceneLoaader::checkBefore = false;
    SceneLoaader::delaySceneLoader = 0.f;
    UiManager::onceloading = true;
}

void FlowTest::TearDown() {
    // The world goes first, so its objects are destroyed while the services and the store are
    // still installed. The recorder pointers dangle after the reset below.
    world.reset();
    Services::Reset();
    PlayerPrefs::Install(nullptr);
}

ManagerRoot FlowTest::BuildRoot(bool withUi) {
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
    // Both dialogues start switched off under a parent that is off too, so a counter moves only
    // once dialogue and parent are both active.
    m.complete = child("CompleteDialogue", end->transform(), false)->AddComponent<EnableCounter>();
    m.fail = child("FailDialogue", end->transform(), false)->AddComponent<EnableCounter>();
    m.ui->ui_MainMenu = m.mainMenu;
    m.ui->ui_UpperPanel = m.upperPanel;
    m.ui->restartButton = m.restartButton;
    m.ui->rateUsPanel = m.rateUsPanel;
    m.ui->ui_LevelComplete = end;
    return m;
}

ExampleRemoteConfigABtests* FlowTest::BuildRemote() {
    BuildScope scope;
    auto* remote = GameObject::Create("RemoteConfig")->AddComponent<ExampleRemoteConfigABtests>();
    remote->initializeOnStart = false;
    return remote;
}

}  // namespace td::test
