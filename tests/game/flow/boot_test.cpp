// Boot and reloads: the persistent root across hub loads, the state reset of SceneLoaader, the
// loading artwork chosen remotely, and the key catalogue's composition rules.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <ostream>

#include "game/flow/loading_back_ground.h"
#include "game/flow/player_keys.h"
#include "tests/game/flow/flow_fixture.h"

namespace td::test {
namespace {

// Runs one call from its Update, so that the call happens inside a frame, as a trigger's would.
class CallInUpdate : public Behaviour {
public:
    std::function<void()> call;
    // The call is taken out and the field cleared before it runs, so it happens once and may
    // itself store a new call. The explicit null matters because a moved-from std::function need
    // not be empty.
    void Update() override {
        if (!call) return;
        auto once = std::move(call);
        call = nullptr;
        once();
    }
};

// Records every root the hub scene builds, so that tests can compare the surviving root with later
// copies.
class BootTest : public FlowTest {
protected:
    // The hub scene: the persistent root (with the screen manager) and nothing else.
    void RegisterHub() {
        // Runs on every load of scene 1. It captures the fixture, so the scene must not be loaded
        // after the fixture is gone.
        SceneManager::Register(1, "Hub", [this] {
            ManagerRoot r = BuildRoot();
            roots.push_back(r);
        });
    }
    // Entries after the first belong to copies that remove themselves, so their pointers must not
    // be used once frames have run. The tests read objects through roots[0].
    std::vector<ManagerRoot> roots;
};

TEST_F(BootTest, FirstRootSurvivesAndEveryLaterCopyRemovesItself) {
    RegisterHub();
    SceneManager::LoadScene(1);
    world->RunFrames(1);
    ASSERT_EQ(roots.size(), 1u);
    GameManager* gm = roots[0].gm;
    EXPECT_EQ(DontReload::instance.get(), roots[0].root->GetComponent<DontReload>());
    EXPECT_EQ(gm->gameState, GameStates::Loading);  // its Start runs on the next frame
    world->RunFrames(1);
    EXPECT_EQ(gm->gameState, GameStates::Ready);

    for (int load = 2; load <= 3; ++load) {
        SCOPED_TRACE(load);
        SceneManager::LoadScene(1);
        // One frame carries out the load and the next lets the extra copy disappear.
        world->RunFrames(2);
        // Shows that the scene really was built again, so the single objects counted below are due
        // to a copy being removed.
        ASSERT_EQ(roots.size(), static_cast<size_t>(load));
        // Passing true includes inactive objects, so a copy that was merely switched off would
        // still be counted.
        EXPECT_EQ(FindObjectsOfType<DontReload>(true).size(), 1u);
        EXPECT_EQ(FindObjectsOfType<GameManager>(true).size(), 1u);
        EXPECT_EQ(FindObjectsOfType<UiManager>(true).size(), 1u);
        EXPECT_EQ(GameManager::instance.get(), gm);
        EXPECT_EQ(UiManager::instance.get(), roots[0].ui);
    }
}

// The level end and the hub load are requested in the same frame, and the load must win: the menu
// and the time scale are reset, and the pending level end does not happen.
TEST_F(BootTest, HubReloadBeforeTheNextFrameCancelsTheLevelEndAndShowsTheMainMenu) {
    RegisterHub();
    SceneManager::LoadScene(1);
    world->RunFrames(2);
    ManagerRoot m = roots[0];
    m.gm->GameStart();
    // The menu is hidden and time slowed beforehand, so that the reload has something visible to
    // restore.
    m.mainMenu->SetActive(false);
    Time::SetTimeScale(0.05f);
    auto* caller = GameObject::Create("Caller")->AddComponent<CallInUpdate>();
    // Keeps the caller alive through the hub load it requests itself.
    DontDestroyOnLoad(caller->gameObject());
    // Captures m by reference, which holds because the call runs in the RunFrames below, while m
    // is still in scope.
    caller->call = [&] {
        m.gm->LevelComplete(2.f, true, true);
        SceneManager::LoadScene(1);  // carried out at the end of this frame
    };
    world->RunFrames(1);
    ASSERT_EQ(roots.size(), 2u);
    EXPECT_EQ(m.gm->gameState, GameStates::LevelComplete);
    EXPECT_TRUE(m.mainMenu->activeSelf());
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.f);
    // Longer than the 2 s given to LevelComplete, so a level end that was still pending would have
    // raised the level number, sent a notification or enabled the complete screen.
    RunSeconds(3);
    EXPECT_EQ(Keys::MainLevelNo.Get(), 0);
    EXPECT_EQ(attribution->NewLevelNotifications(), 0);
    EXPECT_EQ(m.complete->enables, 0);
    // The pending work is cancelled but the state is not set back: it stays as LevelComplete left
    // it.
    EXPECT_EQ(m.gm->gameState, GameStates::LevelComplete);
}

// The first enable sets the static flag and delay, and later ones use them to schedule the reset.
// The statics outlive the object, so a new SceneLoaader counts as a later enable.
TEST_F(BootTest, SceneLoaaderFirstEnableSchedulesNothingLaterEnablesResetToReady) {
    ManagerRoot m = BuildRoot(false);
    world->RunFrames(1);
    GameObject* holder = nullptr;
    {
        BuildScope scope;
        holder = GameObject::Create("SceneLoaader");
        holder->AddComponent<SceneLoaader>();
    }
    EXPECT_TRUE(SceneLoaader::checkBefore);
    EXPECT_FLOAT_EQ(SceneLoaader::delaySceneLoader, 0.4f);
    // Any state other than Ready will do: a reset would show after 0.4 s, and the test waits a
    // full second.
    m.gm->gameState = GameStates::Running;
    RunSeconds(1);
    EXPECT_EQ(m.gm->gameState, GameStates::Running);  // the first enable scheduled nothing

    // The scene holding it is loaded again: a new SceneLoaader is enabled.
    Destroy(holder);
    // Lets the destruction take effect before the replacement is created.
    world->RunFrames(1);
    m.gm->gameState = GameStates::LevelComplete;
    {
        BuildScope scope;
        GameObject::Create("SceneLoaader")->AddComponent<SceneLoaader>();
    }
    // 0.35 s is just short of the 0.4 s delay, and the next 0.1 s brings the total to 0.45, just
    // past it.
    RunSeconds(0.35);
    EXPECT_EQ(m.gm->gameState, GameStates::LevelComplete);
    RunSeconds(0.1);
    EXPECT_EQ(m.gm->gameState, GameStates::Ready);
}

TEST_F(BootTest, SceneLoaaderDelayCountsScaledTime) {
    ManagerRoot m = BuildRoot(false);
    // Sets the statics as an earlier enable would have left them, so the first SceneLoaader built
    // here already schedules the reset.
    SceneLoaader::checkBefore = true;
    SceneLoaader::delaySceneLoader = 0.4f;
    world->RunFrames(1);
    m.gm->gameState = GameStates::LevelComplete;
    Time::SetTimeScale(0.5f);
    {
        BuildScope scope;
        GameObject::Create("SceneLoaader")->AddComponent<SceneLoaader>();
    }
    // At half speed 0.7 s is 0.35 s of game time, still short of 0.4. Another 0.15 s makes 0.425,
    // and the reset has happened. Counted in real time it would have come before the first check.
    RunSeconds(0.7);
    EXPECT_EQ(m.gm->gameState, GameStates::LevelComplete);
    RunSeconds(0.15);
    EXPECT_EQ(m.gm->gameState, GameStates::Ready);
}

// No root is built here, so when the delay ends there is no manager to reset. The expected result
// is a logged error and a test that keeps running.
TEST_F(BootTest, SceneLoaaderWithoutGameManagerLogsAndGoesOn) {
    LogCapture log;
    SceneLoaader::checkBefore = true;
    SceneLoaader::delaySceneLoader = 0.4f;
    {
        BuildScope scope;
        GameObject::Create("SceneLoaader")->AddComponent<SceneLoaader>();
    }
    // Has to exceed the 0.4 s delay, since the error is logged when the reset comes due.
    RunSeconds(0.5);
    EXPECT_TRUE(log.ContainsError("SceneLoaader: no game manager"));
}

// ---- Loading artwork ----

struct ArtworkCase {
    const char* name;
    bool newLoading;
    // A float, so the cases can include fractions, NaN and values too large for an int.
    float index;
    int activeChild;  // -1: nothing changes
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the same namespace as
// ArtworkCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const ArtworkCase& c, std::ostream* out) {
    *out << c.name;
}

class LoadingArtwork : public BootTest, public ::testing::WithParamInterface<ArtworkCase> {};

TEST_P(LoadingArtwork, ShowsTheRemoteVariantOnlyForAWholeValidIndex) {
    const ArtworkCase& c = GetParam();
    // The remote values are set before the screen is built, because the artwork picks its variant
    // as it wakes.
    ExampleRemoteConfigABtests* remote = BuildRemote();
    remote->NewLoading = c.newLoading;
    remote->IndexBackGround = c.index;
    GameObject* parents[2] = {};
    {
        BuildScope scope;
        GameObject* screen = GameObject::CreateUI("Loading");
        auto* artwork = screen->AddComponent<LoadingBackGround>();
        for (int p = 0; p < 2; ++p) {
            parents[p] = GameObject::CreateUI("NewLoading" + std::to_string(p + 1), screen->transform());
            // The parents and their variants all start inactive, so whatever is active afterwards
            // was chosen by the component.
            parents[p]->SetActive(false);
            for (int i = 0; i < 4; ++i) {
                GameObject::CreateUI("Variant" + std::to_string(i), parents[p]->transform())
                    ->SetActive(false);
            }
        }
        // Assigned inside the scope, so both parents are known when the component wakes.
        artwork->NewLoading1 = parents[0];
        artwork->NewLoading2 = parents[1];
    }
    // No frame has run since the scope closed, so the choice must already be made. Both parents
    // are expected to show the same variant.
    for (GameObject* parent : parents) {
        EXPECT_EQ(parent->activeSelf(), c.activeChild >= 0);
        for (int i = 0; i < 4; ++i) {
            // With activeChild at -1 no index matches, so every variant must still be off.
            EXPECT_EQ(parent->transform()->GetChild(i)->gameObject()->activeSelf(), i == c.activeChild) << i;
        }
    }
}

// Negative zero equals zero and selects the first variant. 2.5 is not whole, and 4 is one past the
// last index. 3e9 does not fit a 32-bit int and NaN fails every ordered comparison, so the range
// has to be checked before any conversion to an integer.
INSTANTIATE_TEST_SUITE_P(
    Index, LoadingArtwork,
    ::testing::Values(ArtworkCase{"ThirdVariant", true, 2.f, 2}, ArtworkCase{"FirstVariant", true, 0.f, 0},
                      ArtworkCase{"NegativeZero", true, -0.f, 0}, ArtworkCase{"LastVariant", true, 3.f, 3},
                      ArtworkCase{"SwitchOff", false, 2.f, -1}, ArtworkCase{"NotWhole", true, 2.5f, -1},
                      ArtworkCase{"OutOfRange", true, 4.f, -1}, ArtworkCase{"Negative", true, -1.f, -1},
                      ArtworkCase{"Huge", true, 3e9f, -1},
                      ArtworkCase{"NotANumber", true, std::numeric_limits<float>::quiet_NaN(), -1}),
    [](const auto& param) { return std::string(param.param.name); });

// Covers the two missing pieces in turn: first no remote holder, then a remote holder but no
// parents.
TEST_F(BootTest, LoadingArtworkWithoutRemoteHolderOrParentsChangesNothing) {
    LogCapture log;
    {
        BuildScope scope;
        GameObject::CreateUI("Loading")->AddComponent<LoadingBackGround>();  // no remote holder
    }
    ExampleRemoteConfigABtests* remote = BuildRemote();
    remote->NewLoading = true;
    // A valid index with the switch on, so the missing parents are what prevents a variant from
    // being shown.
    remote->IndexBackGround = 0.f;
    {
        BuildScope scope;
        GameObject::CreateUI("Loading")->AddComponent<LoadingBackGround>();  // no parents set
    }
    EXPECT_TRUE(log.ContainsError("names no background variant"));
}

// ---- Key catalogue ----

TEST(PlayerKeys, ComposedKeysJoinTheirPiecesWithoutSeparator) {
    // Saved values are found again by exactly this text, so a changed spelling, capital or order
    // of pieces would lose what players have stored. Note that the car number comes first in
    // "3Color2" but last in "Car3".
    const std::pair<std::string, std::string> cases[] = {
        {Keys::ColorOwned(3, 2).name, "3Color2"},
        {Keys::WheelOwned(10, 0).name, "10Wheel0"},
        {Keys::SpoilerOwned(0, 12).name, "0Spoiler12"},
        {Keys::CarOwned(3).name, "Car3"},
        {Keys::CarClaimed(7).name, "CarClaimed7"},
        {Keys::CarVideosWatched(4).name, "carVideos_Watched4"},
        {Keys::ColorInUse(5).name, "currentColor_InUse5"},
        {Keys::WheelInUse(5).name, "currentWheel_InUse5"},
        {Keys::SpoilerInUse(5).name, "currentSpoiler_InUse5"},
        {Keys::SteerOwned(2).name, "Steer2"},
        {Keys::SteerVideosWatched(2).name, "steerVideos_Watched2"},
        {Keys::VehicleOwned("Jeep").name, "Jeep"},
        {Keys::VehicleSelectedColorId("Jeep").name, "JeepSelectedColorId"},
        {Keys::VehicleSelectedWheelId("Jeep").name, "JeepSelectedWheelId"},
        {Keys::VehicleSelectedSpoilerId("Jeep").name, "JeepSelectedSpoilerId"},
        {Keys::VehicleColorUnlocked("Jeep", 1).name, "UnlockedJeep1"},
        {Keys::VehicleWheelUnlocked("Jeep", 1).name, "UnlockedWheelJeep1"},
        {Keys::VehicleSpoilerUnlocked("Jeep", 1).name, "UnlockedSpoilerJeep1"},
        {Keys::CarOwned(-1).name, "Car-1"},
    };
    for (const auto& [actual, expected] : cases) EXPECT_EQ(actual, expected);
}

// Uses the flow fixture because these tests read and write stored values, while the names above
// can be checked without a store.
class PlayerKeysStore : public FlowTest {};

TEST_F(PlayerKeysStore, FreshInstallationReadsEveryDefault) {
    EXPECT_EQ(Keys::MainLevelNo.Get(), 0);
    EXPECT_EQ(Keys::CurrentCash.Get(), 0);
    EXPECT_EQ(Keys::CanPlaySound.Get(), 0);
    EXPECT_EQ(Keys::CanHaptic.Get(), 0);
    // Not every default is zero: this one starts at 15 and the shop's car index below at 4.
    EXPECT_FLOAT_EQ(Keys::ProgressImage.Get(), 15.f);
    EXPECT_EQ(Keys::DateLastVipReward.Get(), "");
    EXPECT_EQ(Keys::ActivatedCar.Get(), 0);
    EXPECT_EQ(Keys::ActivatedCarInVehicleShop.Get(), 4);  // the two readers disagree until a write
    Keys::ActivatedCar.Set(2);
    // A value written through one key is read through the other, so both share one stored name and
    // differ only in their default.
    EXPECT_EQ(Keys::ActivatedCarInVehicleShop.Get(), 2);
}

TEST_F(PlayerKeysStore, ChangingTheCarInUseChangesWhichColourKeyIsRead) {
    Keys::CurrentCarInUse.Set(3);
    // The key is composed at the moment of the call: with car 3 in use it is "3Color2", and with
    // car 4 it becomes "4Color2", which has not been written and reads 0.
    Keys::ColorOwned(Keys::CurrentCarInUse.Get(), 2).Set(1);
    // Reads the store directly by the literal name, which ties the composed key to what is
    // actually saved.
    EXPECT_EQ(PlayerPrefs::GetInt("3Color2"), 1);
    Keys::CurrentCarInUse.Set(4);
    EXPECT_EQ(Keys::ColorOwned(Keys::CurrentCarInUse.Get(), 2).Get(), 0);
}

// Has tells a stored value from a default, which Get alone cannot do. After Delete the key counts
// as absent and Get falls back to 0.
TEST_F(PlayerKeysStore, HasAndDeleteWorkOnTheKeysName) {
    EXPECT_FALSE(Keys::RateKM.Has());
    Keys::RateKM.Set(1);
    EXPECT_TRUE(Keys::RateKM.Has());
    Keys::RateKM.Delete();
    EXPECT_FALSE(Keys::RateKM.Has());
    EXPECT_EQ(Keys::RateKM.Get(), 0);
}

}  // namespace
}  // namespace td::test
