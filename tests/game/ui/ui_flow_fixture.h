#pragma once
// A headless world with the screen manager's scene: a persistent root (game manager, screen
// manager, economy manager, sound manager) under an interface canvas holding every screen the
// screen manager names, a hub scene (1) with a level manager and an empty level scene (2).
// Service fakes record ads, links and vibrations; ads end their videos when told to.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/world.h"
#include "engine/prefs/memory_store.h"
#include "game/flow/dont_reload.h"
#include "game/flow/game_manager.h"
#include "game/flow/level_manager.h"
#include "game/flow/player_keys.h"
#include "game/flow/so_brunex_extra_settings.h"
#include "game/flow/so_var_int.h"
#include "game/liveops/example_remote_config_abtests.h"
#include "game/liveops/s_ads.h"
#include "game/rewards/economy_manager.h"
#include "game/rewards/final_grading_text.h"
#include "game/ui/setting_checker.h"
#include "game/ui/sound_manager.h"
#include "game/ui/ui_manager.h"
#include "platform/audio.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/services.h"
#include "platform/tween.h"
#include "platform/ui.h"

namespace td::test {

// Rewarded videos wait until EndVideos(); they end at the next poll, as the mediation reports.
class FakeAds final : public AdsService {
public:
    bool ready = false;
    std::vector<std::string> placements;  // one per rewarded video shown

    bool IsRewardedVideoReady() const override { return ready; }
    bool IsInterstitialReady() const override { return true; }
    void ShowRewardedVideo(std::string_view placement, RewardedCallback onCompleted) override;
    void ShowInterstitial(std::string_view, InterstitialCallback onClosed) override { onClosed(true); }
    void OpenMediationDebugger() override {}
    void Poll() override;
    // The videos shown so far end at the next poll, earned or not.
    void EndVideos(bool rewarded);

private:
    std::vector<RewardedCallback> waiting;
    bool ending = false;
    bool outcome = false;
};

class FakeVibrator final : public VibratorService {
public:
    std::vector<std::int64_t> pulses;
    bool HasVibrator() const override { return true; }
    void Vibrate(std::int64_t milliseconds) override { pulses.push_back(milliseconds); }
};

class FakeLinks final : public LinkService {
public:
    std::vector<std::string> opened;
    bool OpenUrl(std::string_view url) override;
};

// The scene objects a test reaches.
struct ScreenScene {
    UiManager* ui = nullptr;
    GameManager* game = nullptr;
    EconomyManager* economy = nullptr;
    SoundManager* sound = nullptr;
    S_Ads* ads = nullptr;
    GameObject* complete = nullptr;
    GameObject* fail = nullptr;
    GameObject* hard = nullptr;
    GameObject* acceleration = nullptr;
    GameObject* noad = nullptr;
    TweenAnimation* skipHint = nullptr;
    FinalGradingText* grading = nullptr;
    std::shared_ptr<SOVarInt> lives = std::make_shared<SOVarInt>();
    Button* reject = nullptr;
    Button* multiplier = nullptr;
    Button* retry = nullptr;
    Button* skipFail = nullptr;
    Button* playHard = nullptr;
    Button* skipHard = nullptr;
    Button* acceptRate = nullptr;
};

class UiFlowTest : public ::testing::Test {
protected:
    World world;
    FakeAds* ads = nullptr;
    FakeVibrator* vibrator = nullptr;
    FakeLinks* links = nullptr;
    std::shared_ptr<SOBrunexExtraSettings> settings = std::make_shared<SOBrunexExtraSettings>();
    ScreenScene s;
    std::vector<int> loadedScenes;  // build indices, in load order
    // Set before the hub loads: the level manager's test switch.
    bool unlockAllCarsSwitch = false;

    void SetUp() override;

    void TearDown() override;

    // A remote configuration holder with the given switches; it never fetches.
    ExampleRemoteConfigABtests* MakeRemote(bool ready);

    static GameObject* Panel(const std::string& name, Transform* parent, bool active = true);
    static Text* Label(const std::string& name, Transform* parent);
    static Button* MakeButton(const std::string& name, Transform* parent, Vector2 position);

    // Builds the persistent root with every screen; `configure` may set fields before anything wakes.
    template <class F>
    void BuildScreens(F configure) {
        BuildScope scope;
        GameObject* root = GameObject::CreateUI("UiRoot");
        root->AddComponent<Canvas>();
        root->AddComponent<DontReload>();
        Transform* r = root->transform();
        s.game = GameObject::Create("GameManager", r)->AddComponent<GameManager>();
        s.economy = GameObject::Create("EconomyManager", r)->AddComponent<EconomyManager>();
        GameObject* soundHolder = GameObject::Create("SoundManager", r);
        s.sound = soundHolder->AddComponent<SoundManager>();
        auto* source = soundHolder->AddComponent<AudioSource>();
        source->playOnAwake = false;
        s.sound->soundSource = source;
        s.sound->click = AudioClip::Create("click", 0.1f);
        s.sound->cashCounter = AudioClip::Create("cashCounter", 0.1f);
        s.sound->levelComplete = AudioClip::Create("levelComplete", 0.5f);

        UiManager* ui = GameObject::Create("UiManager", r)->AddComponent<UiManager>();
        s.ui = ui;
        ui->_extraSettings = settings;
        ui->ui_MainMenu = Panel("MainMenu", r);
        ui->ui_Gameplay = Panel("Gameplay", r);
        ui->ui_UpperPanel = Panel("UpperPanel", r);
        ui->levelNo = Label("LevelNo", ui->ui_MainMenu->transform());
        ui->tapToPlay = Panel("TapToPlay", ui->ui_MainMenu->transform(), false);
        ui->settingsBtn = Panel("SettingsBtn", ui->ui_MainMenu->transform(), false);
        ui->skipButton = Panel("SkipButton", r, false);
        ui->restartButton = Panel("RestartButton", r);
        GameObject* cashFrame = Panel("CashFrame", r, false);
        ui->mainCashText = Label("MainCashText", cashFrame->transform());
        ui->loading = Panel("Loading", r, false);
        ui->loading2 = Panel("Loading2", r, false);
        ui->loadingBar = GameObject::CreateUI("LoadingBar", ui->loading->transform())->AddComponent<Image>();
        ui->loadingBar->fillAmount = 0.f;

        GameObject* end = Panel("LevelComplete", r, false);
        ui->ui_LevelComplete = end;
        Transform* e = end->transform();
        s.complete = Panel("CompleteDialogue", e, false);
        s.fail = Panel("FailDialogue", e, false);
        s.hard = Panel("HardLevelPanel", e, false);
        s.acceleration = Panel("AccelerationRVPanel", e, false);
        ui->ui_AccelerationPanel = s.acceleration;
        ui->collectCoinsTxt = Label("CollectCoinsTxt", s.complete->transform());
        ui->cashParticles = Panel("CashParticles", e, false);
        ui->fillImage = GameObject::CreateUI("FillImage", e)->AddComponent<Image>();
        ui->lockImage = GameObject::CreateUI("LockImage", e)->AddComponent<Image>();
        ui->lockImage->gameObject()->SetActive(false);

        s.reject = MakeButton("RejectButton", s.complete->transform(), {-300, 0});
        ui->rejectButton = s.reject;
        s.reject->onClick.AddPersistent<UiManager>(ui, "_OnRestart",
                                                   [](UiManager& m) { m._OnRestart(true); });
        GameObject* adFrame = Panel("RewardAdButton", s.complete->transform());
        adFrame->rectTransform()->anchoredPosition = {300, 0};
        ui->rewardAdButton = adFrame->transform();
        s.multiplier = MakeButton("ButtonMultiplier", adFrame->transform(), {0, 0});
        ui->buttonMultiplier = s.multiplier;
        ui->btnTxt_3x = Label("BtnTxt3x", s.multiplier->transform());
        s.noad = Panel("noad", adFrame->transform(), false);
        s.noad->rectTransform()->anchoredPosition = {0, 150};

        s.retry = MakeButton("RetryFail", s.fail->transform(), {-300, -300});
        ui->btn_Retry_fail = s.retry;
        s.retry->onClick.AddPersistent<UiManager>(ui, "_OnRestart",
                                                  [](UiManager& m) { m._OnRestart(false); });
        s.skipFail = MakeButton("SkipLevelFail", s.fail->transform(), {300, -300});
        ui->btn_SkipLevel_fail = s.skipFail;
        s.skipFail->onClick.Bind(ui, "SkipLevel_fail", &UiManager::SkipLevel_fail);
        GameObject* hint = GameObject::CreateUI("Hint", s.skipFail->transform());
        s.skipHint = hint->AddComponent<TweenAnimation>();
        s.skipHint->kind = TweenAnimation::Kind::PunchScale;
        s.skipHint->to = {0.2f, 0.2f, 0.2f, 0.f};
        s.skipHint->duration = 0.5f;

        s.playHard = MakeButton("PlayHardLevel", s.hard->transform(), {-300, 300});
        ui->_btnPlayHardLevel = s.playHard;
        s.playHard->onClick.Bind(ui, "PlayHardLevel", &UiManager::PlayHardLevel);
        s.skipHard = MakeButton("SkipHardLevel", s.hard->transform(), {300, 300});
        ui->_btnSkipHardLevel = s.skipHard;
        s.skipHard->onClick.Bind(ui, "SkipHardLevel", &UiManager::SkipHardLevel);

        GameObject* grading = Panel("FinalGrading", r, false);
        ui->ui_FinalGrading = grading;
        grading->AddComponent<Text>();
        s.grading = grading->AddComponent<FinalGradingText>();
        s.grading->_soLives = s.lives;
        s.grading->_grading1Lives = {"Phew"};
        s.grading->_grading2Lives = {"Great"};
        s.grading->_grading3Lives = {"Perfect"};

        ui->ui_RewardPanel = Panel("RewardPanel", r, false);
        GameObject* backgrounds = Panel("WinscreenBackground", r);
        for (int i = 0; i < 3; ++i) Panel("Background" + std::to_string(i), backgrounds->transform(), false);
        ui->WinscreenBackground = backgrounds;
        ui->rateUsPanel = Panel("RateUsPanel", r, false);
        s.acceptRate = MakeButton("RateYes", ui->rateUsPanel->transform(), {0, -600});
        s.acceptRate->onClick.Bind(ui, "OnYesRateus", &UiManager::OnYesRateus);
        ui->NewrateUsPanel = Panel("NewRateUsPanel", r, false);

        GameObject* adsHolder = GameObject::Create("S_Ads");
        s.ads = adsHolder->AddComponent<S_Ads>();
        s.multiplier->onClick.AddPersistent<S_Ads>(s.ads, "ShowRewardedVideo",
                                                   [](S_Ads& a) { a.ShowRewardedVideo("coin3x"); });
        configure(s);
        DontDestroyOnLoad(root);
    }
    void BuildScreens();

    // Runs frames until `done` holds (at most `limit` frames); the frames it took, or -1.
    template <class P>
    int RunUntil(P done, int limit = 600) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return i;
            world.RunFrames(1);
        }
        return done() ? limit : -1;
    }

    static bool Active(const GameObject* go) { return go && go->activeInHierarchy(); }
    static bool ActiveSelf(const Ref<GameObject>& go) { return go && go->activeSelf(); }
    int ActiveScene() const { return SceneManager::GetActiveScene().buildIndex; }
    int HubLoads() const;

    // From boot to a level waiting for the first touch: the hub loads, its level manager loads
    // the level scene, and the loading overlay goes.
    void EnterLevel();

    // After a payout or a retry: waits for the hub load and the level scene after it.
    void EnterLevelFromHubLoad();

    // Starts the level and ends it through the game manager, then waits for the end screen.
    void EndLevel(bool won);

    // A real tap: the click lands at the next input step.
    void Tap(GameObject* target);
    void Tap(Component* target) { Tap(target->gameObject()); }

    int VibrationsOf(std::int64_t ms) const;
    static int Plays(const std::string& clip);
};

}  // namespace td::test
