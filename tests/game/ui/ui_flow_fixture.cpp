/*
 * Drives the screen flow headlessly: fakes note what the game asks of ads, links and vibration,
 * while helpers run frames until a scene or screen appears. SetUp installs the store and services
 * and registers both scenes. BuildScreens must come before the level helpers, which read the
 * screen manager and game manager from s. Scene loads are appended to loadedScenes, and the level
 * waits compare against that list instead of assuming a fixed number of frames.
 */
#include "tests/game/ui/ui_flow_fixture.h"

namespace td::test {

void FakeAds::ShowRewardedVideo(std::string_view placement, RewardedCallback onCompleted) {
    placements.emplace_back(placement);
    waiting.push_back(std::move(onCompleted));
}

void FakeAds::Poll() {
    if (!ending) return;
    ending = false;
    // The list is emptied before the callbacks run, so a callback that shows another video queues
    // it for a later EndVideos instead of changing the list being walked.
    auto callbacks = std::move(waiting);
    waiting.clear();
    for (auto& callback : callbacks) callback(outcome);
}

// Only sets flags. A video shown after this call but before the poll ends with the others, and a
// second call before the poll replaces the outcome.
void FakeAds::EndVideos(bool rewarded) {
    ending = true;
    outcome = rewarded;
}

bool FakeLinks::OpenUrl(std::string_view url) {
    opened.emplace_back(url);
    return true;
}

void UiFlowTest::SetUp() {
    PlayerPrefs::Install(std::make_unique<MemoryStore>());
    Services::Reset();
    Services::InstallHeadlessDefaults();
    // The fakes go in after the headless defaults so that they take their place. The registry owns
    // them; the fixture keeps plain pointers.
    ads = &Services::Install(std::make_unique<FakeAds>());
    vibrator = &Services::Install(std::make_unique<FakeVibrator>());
    links = &Services::Install(std::make_unique<FakeLinks>());
    // This flag and the reward name are static, so values from an earlier test would otherwise
    // still be set.
    UiManager::onceloading = true;
    S_Ads::rewardName.clear();
    SceneManager::sceneLoaded().Subscribe(this,
                                          [this](Scene& scene) { loadedScenes.push_back(scene.buildIndex); });
    SceneManager::Register(1, "Hub", [this] {
        // The hub's copy of the persistent root: it re-initialises the game manager and goes.
        GameObject::CreateUI("PersistentRoot")->AddComponent<DontReload>();
        GameObject* holder = GameObject::Create("LevelManager");
        auto* levels = holder->AddComponent<LevelManager>();
        levels->SetSequence();
        levels->isTest_UnlockAllCars = unlockAllCarsSwitch;
    });
    SceneManager::Register(2, "Level", [] { GameObject::Create("Level"); });
}

void UiFlowTest::TearDown() {
    Log::SetSink(nullptr);
    PlayerPrefs::Install(nullptr);
    Services::Reset();
}

ExampleRemoteConfigABtests* UiFlowTest::MakeRemote(bool ready) {
    // Holds back waking until the switches are set and the component is disabled.
    BuildScope scope;
    GameObject* holder = GameObject::Create("RemoteConfig");
    auto* remote = holder->AddComponent<ExampleRemoteConfigABtests>();
    remote->initializeOnStart = false;
    remote->isRemoteConfigReady = ready;
    remote->SetEnabled(false);  // registered, but its start-up (and its time-out) never runs
    return remote;
}

GameObject* UiFlowTest::Panel(const std::string& name, Transform* parent, bool active) {
    GameObject* go = GameObject::CreateUI(name, parent);
    go->SetActive(active);
    return go;
}

Text* UiFlowTest::Label(const std::string& name, Transform* parent) {
    return GameObject::CreateUI(name, parent)->AddComponent<Text>();
}

Button* UiFlowTest::MakeButton(const std::string& name, Transform* parent, Vector2 position) {
    GameObject* go = GameObject::CreateUI(name, parent);
    go->rectTransform()->anchoredPosition = position;
    go->AddComponent<Image>();
    return go->AddComponent<Button>();
}

void UiFlowTest::BuildScreens() {
    BuildScreens([](ScreenScene&) {});
}

int UiFlowTest::HubLoads() const {
    int n = 0;
    for (int index : loadedScenes) n += index == 1 ? 1 : 0;
    return n;
}

void UiFlowTest::EnterLevel() {
    const size_t before = loadedScenes.size();
    SceneManager::LoadScene(1);
    ASSERT_GE(RunUntil([&] {
                  // Two more loads are needed, hub then level: with 2 entries before, the wait
                  // needs at least 4. RunUntil gives -1 on timeout, so 0 or more means success.
                  return loadedScenes.size() >= before + 2 && ActiveScene() == 2 &&
                         !ActiveSelf(s.ui->loading) && !ActiveSelf(s.ui->loading2);
              }),
              0)
        << "the level scene did not come up";
}

void UiFlowTest::EnterLevelFromHubLoad() {
    // Call this before the pending hub load happens, or the count already includes it and the wait
    // times out. From loads 1, 2 the count is 1; the next hub load makes it 2, and the level must
    // then be a fourth entry.
    const int hubs = HubLoads();
    ASSERT_GE(RunUntil([&] { return HubLoads() > hubs; }), 0) << "the hub did not load";
    const size_t at = loadedScenes.size();
    ASSERT_GE(RunUntil([&] {
                  return loadedScenes.size() > at && ActiveScene() == 2 && !ActiveSelf(s.ui->loading) &&
                         !ActiveSelf(s.ui->loading2);
              }),
              0)
        << "the level scene did not come up";
}

void UiFlowTest::EndLevel(bool won) {
    s.game->GameStart();
    s.game->LevelComplete(won ? 2.f : 0.5f, won, true);
    // One visible end panel is enough, so the caller checks which of the three opened.
    ASSERT_GE(RunUntil([&] { return Active(s.complete) || Active(s.fail) || Active(s.hard); }), 0)
        << "the end screen did not open";
}

void UiFlowTest::Tap(GameObject* target) {
    const UiActionResult result = UiAutomation::Tap(target);
    ASSERT_TRUE(result.ok()) << result.message;
    world.RunFrames(1);
}

int UiFlowTest::VibrationsOf(std::int64_t ms) const {
    int n = 0;
    for (auto p : vibrator->pulses) n += p == ms ? 1 : 0;
    return n;
}

int UiFlowTest::Plays(const std::string& clip) {
    AudioRecorder* recorder = Audio::Recorder();
    // Without a recorder the result is 0, the same as for a clip that was not played.
    return recorder ? recorder->CountPlays(clip) : 0;
}

}  // namespace td::test
