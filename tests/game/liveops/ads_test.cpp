// The ad facade: readiness, the reward dispatch table with the real targets where they exist,
// exact name matching, the not-ready paths, one pay-out per shown video, the interstitial close,
// and the facade's single live instance.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "game/flow/game_manager.h"
#include "game/flow/level_manager.h"
#include "game/flow/player_keys.h"
#include "game/liveops/analytics_controller.h"
#include "game/liveops/s_ads.h"
#include "game/ui/ui_manager.h"
#include "tests/support/liveops_services.h"

namespace td {
namespace {

// The tests drive S_Ads against a scripted mediation in a headless world. A request is made
// between frames, its answer arrives while frames run, and the result is read back from the
// managers, the saved keys, the recorded analytics and the log. A test calls SetUpAndBuild when
// the reward targets must exist and leaves it out when their absence is the case under test.
// Scripted outcomes and the log capture have to be set up before the request they concern.
class AdFacade : public ::testing::Test {
protected:
    // Declared before the world, so the services exist when the world is constructed and are
    // destroyed only after it.
    test::LiveopsServices services;
    World world;
    Ref<GameManager> game;
    Ref<UiManager> ui;
    Ref<AnalyticsController> analytics;
    Ref<LevelManager> levels;
    Ref<GameObject> loading2;
    // Counts loads of scene 1, the scene that both the retry path and the closed interstitial end
    // in.
    int hubLoads = 0;

    void SetUp() override {
        // The name is static and the facade leaves it set after a reward, so a value from an
        // earlier test would otherwise still be there.
        S_Ads::rewardName.clear();
        // The scene builder only counts and creates no objects, so a load leaves its trace in
        // hubLoads alone.
        SceneManager::Register(1, "hub", [this] { ++hubLoads; });
    }

    // The managers the rewards pay through, in the scene.
    void BuildManagers() {
        BuildScope scope;
        GameObject* root = GameObject::Create("Managers");
        game = root->AddComponent<GameManager>();
        ui = root->AddComponent<UiManager>();
        analytics = root->AddComponent<AnalyticsController>();
        // Registered by its Awake; disabled so its start-up does not load a level scene.
        LevelManager* levelManager = GameObject::Create("Levels")->AddComponent<LevelManager>();
        levelManager->SetEnabled(false);
        // Progression events must carry this number as the text "4". It is separate from
        // MainLevelNo, which starts at 0 here and which the skips advance.
        levelManager->currentLevelId = 4;
        levels = levelManager;
        // The multiplier button's frame with its no-video notice.
        GameObject* frame = GameObject::CreateUI("RewardAdButton", root->transform());
        GameObject::CreateUI("noad", frame->transform())->SetActive(false);
        ui->rewardAdButton = frame->transform();
        GameObject* overlay = GameObject::Create("Loading2", root->transform());
        // Starts hidden, so finding it active later proves that the code under test raised it.
        overlay->SetActive(false);
        loading2 = overlay;
        ui->loading2 = overlay;
    }

    // The one frame lets the new components start up before a test sets balances, states or
    // outcomes.
    void SetUpAndBuild() {
        BuildManagers();
        world.RunFrames(1);
    }

    // Requests `name` and lets the mediation answer.
    void Watch(const std::string& name) {
        // instance() creates the facade when there is none yet, so tests need not place one
        // themselves.
        S_Ads::instance()->ShowRewardedVideo(name);
        world.RunFrames(2);
    }

    // Each comparison adds 0 or 1, so start and fail events are left out of the count.
    int CompleteEvents() const {
        int n = 0;
        for (const auto& e : services.analytics->ProgressionEvents())
            n += e.status == ProgressionStatus::Complete;
        return n;
    }
};

TEST_F(AdFacade, Coin3xTriplesThePayoutAndPaysItOut) {
    SetUpAndBuild();
    ui->cashToAdd = 300;
    // A balance above zero shows that the payout is added and does not replace it: 1000 + 3 x 300
    // = 1900.
    Keys::CurrentCash.Set(1000);
    Watch("coin3x");
    // Has to be an ASSERT, because the next lines index the first request.
    ASSERT_EQ(services.ads->Requests().size(), 1u);
    EXPECT_EQ(services.ads->Requests()[0].kind, AdKind::RewardedVideo);
    EXPECT_EQ(services.ads->Requests()[0].placement, "default");
    EXPECT_EQ(ui->coinMultiplier, 3);
    EXPECT_EQ(Keys::CurrentCash.Get(), 1900) << "the payout runs and credits 3 x 300 at once";
    EXPECT_EQ(S_Ads::rewardName, "coin3x") << "never cleared";
}

TEST_F(AdFacade, GameplaySkipReportsTheSkipBeforeSkippingTheLevel) {
    SetUpAndBuild();
    // Set so that LevelComplete further down is visibly a change made by the skip.
    game->gameState = GameStates::Running;
    // Each skip stores how many progression events existed at that moment. One entry means one
    // skip, and the value 1 in it means the dispatch had already reported before the skip began.
    // The handler holds this local by reference, so the event must not be raised after the test
    // body ends.
    std::vector<std::size_t> eventsAtSkip;
    game->OnSkipLevelEvent.Subscribe(
        this, std::function<void()>(
                  [&] { eventsAtSkip.push_back(services.analytics->ProgressionEvents().size()); }));
    Watch("gameplay_skip_level");
    ASSERT_EQ(eventsAtSkip.size(), 1u);
    EXPECT_EQ(eventsAtSkip[0], 1u) << "SkipLevelCompleteAnalytics runs first";
    EXPECT_EQ(game->gameState, GameStates::LevelComplete);
    EXPECT_EQ(Keys::MainLevelNo.Get(), 1);
    // One complete event from the dispatch and one from the skip, both for level 4.
    ASSERT_EQ(CompleteEvents(), 2);
    EXPECT_EQ(services.analytics->ProgressionEvents()[0].level, "4");
}

// Unlike the gameplay skip, this reward ends in a scene load: MainLevelNo goes from 0 to 1, the
// state becomes Ready, the overlay comes up and the hub scene follows.
TEST_F(AdFacade, FailSkipAdvancesTheLevelAndGoesThroughTheRetryPath) {
    SetUpAndBuild();
    Watch("onfail_skip_level");
    EXPECT_EQ(Keys::MainLevelNo.Get(), 1);
    EXPECT_EQ(CompleteEvents(), 2);
    EXPECT_EQ(game->gameState, GameStates::Ready) << "the first retry sets Ready";
    EXPECT_TRUE(loading2->activeSelf());
    // The load is not finished when the overlay appears, so frames are run before counting. A
    // count of exactly 1 also rules out a second load.
    world.RunFrames(10);
    EXPECT_EQ(hubLoads, 1);
}

// The mediation reports the reward of one show twice: the player is paid once.
TEST_F(AdFacade, AVideoReportedTwiceCreditsTheTripledPayoutOnce) {
    SetUpAndBuild();
    ui->cashToAdd = 300;
    // Queued before Watch, since the outcome is used up by the next show.
    services.ads->QueueRewardedOutcome(RewardedOutcome::RewardedTwice);
    test::LogCapture log;
    Watch("coin3x");
    // Proves that the second report really arrived. Without this check, the single payout below
    // could simply mean that the mediation reported once.
    EXPECT_EQ(services.ads->RewardsReported(), 2);
    EXPECT_EQ(ui->coinMultiplier, 3) << "not 9";
    // From a zero balance, 3 x 300 = 900. A second pass through the reward would raise both the
    // multiplier and the cash.
    EXPECT_EQ(Keys::CurrentCash.Get(), 900);
    EXPECT_TRUE(log.ContainsError("reported the reward of one video again"));
}

TEST_F(AdFacade, ASkipVideoReportedTwiceSkipsOneLevel) {
    SetUpAndBuild();
    int skips = 0;
    game->OnSkipLevelEvent.Subscribe(this, std::function<void()>([&] { ++skips; }));
    services.ads->QueueRewardedOutcome(RewardedOutcome::RewardedTwice);
    Watch("gameplay_skip_level");
    EXPECT_EQ(services.ads->RewardsReported(), 2);
    EXPECT_EQ(skips, 1);
    EXPECT_EQ(Keys::MainLevelNo.Get(), 1);
    EXPECT_EQ(CompleteEvents(), 2);

    // The next video pays again: the guard belongs to one show, not to the name.
    Watch("gameplay_skip_level");
    // The queued double report was spent on the first show, so this one ran with the default
    // outcome, which is a reward. The counts move from 1 to 2.
    EXPECT_EQ(skips, 2);
    EXPECT_EQ(Keys::MainLevelNo.Get(), 2);
}

// Pairs a reward name with the target text that the error message must quote for it.
struct AbsentTarget {
    const char* reward;
    const char* target;
};

// GoogleTest finds this by argument-dependent lookup and uses it in failure output; without it the
// struct would be printed as raw bytes.
void PrintTo(const AbsentTarget& t, std::ostream* out) {
    *out << t.reward;
}

class AdFacadeAbsentTargets : public AdFacade, public ::testing::WithParamInterface<AbsentTarget> {};

TEST_P(AdFacadeAbsentTargets, KeepTheirEntryAndLogTheMissingTarget) {
    SetUpAndBuild();
    // An unknown name would pay nothing either, so the entry in the table is checked first.
    ASSERT_TRUE(S_Ads::IsKnownReward(GetParam().reward));
    test::LogCapture log;
    Watch(GetParam().reward);
    EXPECT_TRUE(log.ContainsError(std::string("reward \"") + GetParam().reward + "\": its target " +
                                  GetParam().target + " is absent"));
    // The multiplier, the events and the level number all keep their starting values, so a missing
    // target has no partial effect.
    EXPECT_EQ(ui->coinMultiplier, 1);
    EXPECT_TRUE(services.analytics->ProgressionEvents().empty());
    EXPECT_EQ(Keys::MainLevelNo.Get(), 0);
}

// The last argument turns the reward name into the test's name suffix, so each name must be unique
// and consist of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, AdFacadeAbsentTargets,
    ::testing::Values(AbsentTarget{"GetExtraAds", "FillReward.GetExtraCallBack"},
                      AbsentTarget{"reward_vehicle_claimed", "FillReward.OnVideoWatched"},
                      AbsentTarget{"car_newSelection_unlock", "CarSelection.OnVideoWatched"},
                      AbsentTarget{"color_newSelection_unlock", "ColorSelection.OnVideoWatched"},
                      AbsentTarget{"wheel_newSelection_unlock", "WheelSelectionNew.OnVideoWatched"},
                      AbsentTarget{"spoiler_newSelection_unlock", "SpoilerSelection.OnVideoWatched"},
                      AbsentTarget{"steer_newSelection_unlock", "SteerSelection.OnVideoWatched"},
                      AbsentTarget{"shop_vehicle_unlock", "VehicleSelection.OnAddComplete"},
                      AbsentTarget{"shop_vehicle_cutomization_unlock",
                                   "VehicleSelection.OnAddCompleteSingle"}),
    [](const ::testing::TestParamInfo<AbsentTarget>& param) { return std::string(param.param.reward); });

TEST_F(AdFacade, NamesMatchExactlyAsWholeTexts) {
    SetUpAndBuild();
    ui->cashToAdd = 300;
    // The near misses cover different letter case, a space at either end, a missing last character
    // and no text at all.
    for (const char* name : {"Coin3x", "coin3x ", " coin3x", "coin3", "", "GAMEPLAY_SKIP_LEVEL"}) {
        EXPECT_FALSE(S_Ads::IsKnownReward(name)) << '"' << name << '"';
        Watch(name);
    }
    EXPECT_EQ(services.ads->RewardsReported(), 6) << "every video was shown and rewarded";
    EXPECT_EQ(ui->coinMultiplier, 1);
    EXPECT_EQ(Keys::CurrentCash.Get(), 0);
    EXPECT_TRUE(services.analytics->ProgressionEvents().empty());
}

TEST_F(AdFacade, NoVideoReadyShowsTheNoticeOnlyForCoin3x) {
    SetUpAndBuild();
    services.ads->SetRewardedReady(false);
    S_Ads* ads = S_Ads::instance();
    EXPECT_FALSE(ads->is_RewardedVideoAvalaible());

    // The exact name is requested last, so the checks for the other two names run while no notice
    // has been raised.
    ads->ShowRewardedVideo("gameplay_skip_level");
    world.RunFrames(2);
    EXPECT_EQ(S_Ads::rewardName, "gameplay_skip_level") << "overwritten even without a video";
    EXPECT_FALSE(ui->gb);

    ads->ShowRewardedVideo("Coin3x");
    world.RunFrames(2);
    EXPECT_FALSE(ui->gb) << "only the exact name gets the notice";

    ads->ShowRewardedVideo("coin3x");
    world.RunFrames(2);
    EXPECT_TRUE(ui->gb) << "the no-video notice is up";
    EXPECT_TRUE(services.ads->Requests().empty()) << "nothing is asked of the mediation";
    EXPECT_EQ(ui->coinMultiplier, 1);
}

TEST_F(AdFacade, TheLatestRequestedNameIsTheOneDispatched) {
    SetUpAndBuild();
    ui->cashToAdd = 300;
    // With no video ready the first request only leaves its name behind. The second request
    // replaces it, so the skip is paid and the multiplier stays at 1 instead of becoming 3.
    services.ads->SetRewardedReady(false);
    S_Ads::instance()->ShowRewardedVideo("coin3x");
    services.ads->SetRewardedReady(true);
    Watch("gameplay_skip_level");
    EXPECT_EQ(ui->coinMultiplier, 1);
    EXPECT_EQ(Keys::MainLevelNo.Get(), 1);
}

TEST_F(AdFacade, AVideoNotWatchedToTheEndPaysNothing) {
    SetUpAndBuild();
    ui->cashToAdd = 300;
    // Outcomes are taken in the order queued: the first Watch gets Closed, the second
    // FailedToShow.
    services.ads->QueueRewardedOutcome(RewardedOutcome::Closed);
    services.ads->QueueRewardedOutcome(RewardedOutcome::FailedToShow);
    test::LogCapture log;
    Watch("coin3x");
    Watch("coin3x");
    EXPECT_EQ(services.ads->Requests().size(), 2u);
    EXPECT_EQ(ui->coinMultiplier, 1);
    EXPECT_EQ(Keys::CurrentCash.Get(), 0);
    EXPECT_FALSE(log.Contains("S_Ads:")) << "nothing granted, nothing logged";
}

TEST_F(AdFacade, ARewardArrivingAfterTheFacadeIsGoneIsStillPaid) {
    SetUpAndBuild();
    ui->cashToAdd = 300;
    S_Ads* first = S_Ads::instance();
    first->ShowRewardedVideo("coin3x");
    // DestroyImmediate removes the facade between the request and its answer, so the reward
    // callback must not depend on that object. The pointer must not be used after this line.
    DestroyImmediate(first->gameObject());
    world.RunFrames(2);
    EXPECT_EQ(ui->coinMultiplier, 3);
    EXPECT_EQ(Keys::CurrentCash.Get(), 900);
}

TEST_F(AdFacade, WithoutTheTargetManagersARewardIsLoggedAndNothingBreaks) {
    test::LogCapture log;
    // No managers were built. Each reward logs the first manager it fails to find, and the
    // dispatcher stays usable for the next one.
    Watch("coin3x");
    Watch("gameplay_skip_level");
    Watch("onfail_skip_level");
    EXPECT_TRUE(log.ContainsError("reward \"coin3x\": no UiManager"));
    EXPECT_TRUE(log.ContainsError("reward \"gameplay_skip_level\": no GameManager"));
    EXPECT_TRUE(log.ContainsError("reward \"onfail_skip_level\": no GameManager"));
    EXPECT_TRUE(services.analytics->ProgressionEvents().empty());
}

class AdFacadeInterstitial : public AdFacade, public ::testing::WithParamInterface<InterstitialOutcome> {};

TEST_P(AdFacadeInterstitial, ClosingItMovesToTheNextLevelWhateverItsStatus) {
    SetUpAndBuild();
    services.ads->QueueInterstitialOutcome(GetParam());
    // Watch is not used here, because the state between the request and the close callback has to
    // be checked before any frame runs.
    S_Ads::instance()->Show_Interstitial();
    ASSERT_EQ(services.ads->Requests().size(), 1u);
    EXPECT_EQ(services.ads->Requests()[0].kind, AdKind::Interstitial);
    EXPECT_EQ(services.ads->Requests()[0].placement, "Inter");
    EXPECT_FALSE(loading2->activeSelf()) << "nothing happens before the close callback";
    world.RunFrames(2);
    EXPECT_TRUE(loading2->activeSelf());
    world.RunFrames(10);
    EXPECT_EQ(hubLoads, 1);
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, 1);
}

INSTANTIATE_TEST_SUITE_P(Outcomes, AdFacadeInterstitial,
                         ::testing::Values(InterstitialOutcome::Closed, InterstitialOutcome::FailedToShow));

TEST_F(AdFacade, InterstitialClosingWithoutAScreenManagerIsLogged) {
    test::LogCapture log;
    S_Ads::instance()->Show_Interstitial();
    world.RunFrames(3);
    EXPECT_TRUE(log.ContainsError("no UiManager to move to the next level"));
    // Without a UiManager the close callback stops at the log message and loads no scene.
    EXPECT_EQ(hubLoads, 0);
}

TEST_F(AdFacade, InstanceCreatesOneKeptFacadeAndALaterSceneFacadeRemovesItsObject) {
    // This scene brings its own facade, which meets the kept one when the scene loads.
    SceneManager::Register(2, "level", [] { GameObject::Create("SceneAds")->AddComponent<S_Ads>(); });
    // The pointer is static, so this confirms that no facade is left from an earlier test and that
    // the next call has to create one.
    ASSERT_FALSE(S_Ads::_instance);
    S_Ads* facade = S_Ads::instance();
    ASSERT_NE(facade, nullptr);
    EXPECT_EQ(facade->gameObject()->name, "S_Ads");
    EXPECT_EQ(S_Ads::instance(), facade);
    EXPECT_EQ(FindObjectsOfType<S_Ads>().size(), 1u);

    SceneManager::LoadScene(2);
    world.RunFrames(2);
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, 2);
    EXPECT_EQ(S_Ads::instance(), facade) << "the facade survives the load";
    EXPECT_EQ(GameObject::Find("SceneAds"), nullptr) << "the newcomer destroys its whole object";
    EXPECT_EQ(FindObjectsOfType<S_Ads>().size(), 1u);
}

TEST_F(AdFacade, InstanceTakesAFacadeFoundInTheScene) {
    S_Ads* placed = GameObject::Create("PlacedAds")->AddComponent<S_Ads>();
    // Clearing the pointer makes instance() search the scene instead of returning what is already
    // registered.
    S_Ads::_instance = nullptr;  // as if nothing had registered yet
    EXPECT_EQ(S_Ads::instance(), placed);
    EXPECT_EQ(GameObject::Find("S_Ads"), nullptr) << "no new object";
    // The adopted facade was an ordinary scene object, so surviving this load shows that it is
    // kept just like a created one.
    SceneManager::LoadScene(1);
    world.RunFrames(1);
    EXPECT_EQ(S_Ads::instance(), placed) << "kept across loads";
}

}  // namespace
}  // namespace td
