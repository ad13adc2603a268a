// Environments in real frames: a night level keeps the scene's night environment, a day level
// loses it and gets its day environment from the packaged resources; the environment setting's
// look and its Halloween palette; the environment controller's choice; the remote-switched
// decorations.
#include <gtest/gtest.h>

#include "game/flow/env_setting.h"
#include "game/flow/environment_controller.h"
#include "game/flow/level_ground.h"
#include "game/flow/level_halloween.h"
#include "game/flow/player_keys.h"
#include "game/liveops/example_remote_config_abtests.h"
#include "platform/resources.h"
#include "tests/game/driving/driving_fixture.h"

namespace td::test {
namespace {

class EnvironmentTest : public DrivingTest {
protected:
    // Registers a day environment builder for every type; counts the builds per type.
    void RegisterEnvironments() {
        // One builder for each environment number, 0 to 6. The lambda copies t, so each keeps its
        // own number, and a count of 0 later proves that the environment was never loaded.
        for (int t = 0; t < 7; ++t) {
            Resources::RegisterPrefab(Level::EnvironmentPath(t), [this, t](const Json&) {
                ++builds[t];
                return GameObject::Create("Environment" + std::to_string(t));
            });
        }
    }
    // A level scene whose template has `type`, with the night environment under its holder.
    void BuildLevel(LevelType type) {
        // Registered before any frame runs, so the builders are in place when the level asks for
        // its environment.
        RegisterEnvironments();
        TestLevel level = LevelTemplate("Level1");
        // Replaces the night type that LevelTemplate sets by default.
        level.level->levelType = type;
        play = Play({Car("Car0")}, {level}, CarCamera());
        BuildScope scope;
        holder = GameObject::Create("NightHolder");
        night = GameObject::Create("NightEnvironment", holder->transform());
        // Starts switched off, so finding it active later shows that the gameplay controller
        // turned it on.
        night->SetActive(false);
        play->nightScene = night;
    }
    ExampleRemoteConfigABtests* Remote(bool halloween, bool newGround) {
        BuildScope scope;
        auto* remote = GameObject::Create("Remote")->AddComponent<ExampleRemoteConfigABtests>();
        // Keeps the component from initializing itself, so the two switches keep the values given
        // here.
        remote->initializeOnStart = false;
        remote->UseHalloween = halloween;
        remote->NewGround = newGround;
        // Set by hand so that the switches can be read at once. Call Remote before the objects
        // that depend on them wake.
        ExampleRemoteConfigABtests::_instance = remote;
        return remote;
    }

    int builds[7] = {};
    GamePlay* play = nullptr;
    GameObject* holder = nullptr;
    GameObject* night = nullptr;
};

TEST_F(EnvironmentTest, ANightLevelKeepsTheNightEnvironmentAsARootAndLoadsNothing) {
    BuildLevel(LevelType::night);
    // A raw pointer can't show that its object was destroyed; a Ref turns false when that happens.
    Ref<GameObject> holderRef(holder);
    Frames(2);
    ASSERT_NE(play->nightScene.get(), nullptr) << "kept";
    EXPECT_TRUE(night->activeSelf());
    // The environment has to leave its holder before the holder is removed, or it would be
    // destroyed along with it.
    EXPECT_EQ(night->transform()->parent(), nullptr);
    EXPECT_FALSE(holderRef) << "its holder is removed";
    for (int t = 0; t < 7; ++t) EXPECT_EQ(builds[t], 0) << t;
}

TEST_F(EnvironmentTest, APortLevelLosesTheNightEnvironmentAndGetsEnvironmentThree) {
    BuildLevel(LevelType::port);
    Frames(2);
    EXPECT_FALSE(play->nightScene) << "gone with its holder";
    EXPECT_EQ(builds[3], 1);
    // Loaded prefabs are copies, so the builder's name gets "(Clone)" added.
    GameObject* day = GameObject::Find("Environment3(Clone)");
    ASSERT_NE(day, nullptr);
    EXPECT_TRUE(day->activeInHierarchy());
    EXPECT_EQ(Level::EnvironmentPath(3), "AllEnvironments/3/Environment3");
}

TEST_F(EnvironmentTest, TheEnvironmentSettingSetsTheLookAndTheCameraPreset) {
    // Supplies the gameplay controller whose car camera carries the post-processing that the
    // setting looks for.
    BuildLevel(LevelType::night);
    // Wrapped in an optional so the scope can be ended in mid-test by reset, after the fields are
    // filled and before the checks.
    std::optional<BuildScope> building(std::in_place);
    auto* env = GameObject::Create("Env")->AddComponent<EnvSetting>();
    env->fogColor = {0.1f, 0.2f, 0.3f, 1.f};
    env->fogDensity = 0.04f;
    env->ambientColor = {0.4f, 0.5f, 0.6f, 1.f};
    env->shadowDistance = 42.f;
    env->skybox = std::make_shared<Material>();
    env->postProcessingPreset = std::make_shared<PostProcessProfile>();
    env->postProcessingPreset->name = "Dusk";
    env->postProcessingPreset->settings.bloom.enabled = true;
    building.reset();  // the objects wake
    Frames(1);
    EXPECT_EQ(EnvSetting::ins.get(), env);
    EXPECT_EQ(RenderSettings::fogColor(), env->fogColor);
    EXPECT_FLOAT_EQ(RenderSettings::fogDensity(), 0.04f);
    EXPECT_EQ(RenderSettings::ambientSkyColor(), env->ambientColor);
    EXPECT_EQ(RenderSettings::skybox(), env->skybox);
    EXPECT_FLOAT_EQ(QualitySettings::shadowDistance(), 42.f);
    ASSERT_NE(env->postProcessing.get(), nullptr) << "found on the gameplay controller's car camera";
    EXPECT_TRUE(env->postProcessing->settings.bloom.enabled);
}

TEST_F(EnvironmentTest, TheHalloweenPaletteNeedsTheSwitchAndADressing) {
    struct Case {
        bool halloween;
        bool dressing;
        bool swapped;
    };
    const Color normalFog{0.5f, 0.5f, 0.5f, 1.f}, spookyFog{0.3f, 0.f, 0.3f, 1.f};
    // Both conditions must hold. With the switch on and no dressing the fog stays at the normal
    // 0.5 grey, and likewise with a dressing and the switch off. The fourth combination, neither,
    // is not tried.
    for (const Case c : {Case{true, true, true}, Case{true, false, false}, Case{false, true, false}}) {
        // A new world for each case, so an earlier setting or remote object can't affect this one.
        world.emplace();
        Remote(c.halloween, false);
        std::optional<BuildScope> building(std::in_place);
        GameObject* go = GameObject::Create("Env");
        auto* env = go->AddComponent<EnvSetting>();
        env->fogColor = normalFog;
        env->HolloweenfogColor = spookyFog;
        env->HalloweenambientColor = Color::red();
        if (c.dressing) {
            auto* dressing = GameObject::Create("Halloween", go->transform())->AddComponent<LevelHalloween>();
            dressing->Asset = GameObject::Create("Pumpkins", go->transform());
            env->LevelHalloween = dressing;
        }
        building.reset();  // the objects wake
        // No frame has run since the objects woke, so the swap has to happen during waking.
        EXPECT_EQ(env->fogColor, c.swapped ? spookyFog : normalFog) << c.halloween << c.dressing;
        EXPECT_EQ(env->ambientColor == Color::red(), c.swapped);
        if (c.dressing) {
            // The decoration follows the switch alone: shown in the first case, hidden in the
            // third.
            EXPECT_EQ(env->LevelHalloween->Asset->activeSelf(), c.halloween);
        }
    }
}

TEST_F(EnvironmentTest, TheNewGroundFollowsItsRemoteSwitch) {
    for (bool on : {true, false}) {
        world.emplace();
        Remote(false, on);
        std::optional<BuildScope> building(std::in_place);
        auto* ground = GameObject::Create("Ground")->AddComponent<LevelGround>();
        ground->NewGround = GameObject::Create("NewGround");
        // Starts in the opposite state, so a ground that ignored the switch would fail in both
        // rounds.
        ground->NewGround->SetActive(!on);
        building.reset();  // the objects wake
        EXPECT_EQ(ground->NewGround->activeSelf(), on);
    }
}

TEST_F(EnvironmentTest, TheControllerCreatesEnvNoModuloTheCount) {
    RegisterEnvironments();
    std::optional<BuildScope> building(std::in_place);
    auto* controller = GameObject::Create("Environments")->AddComponent<EnvironmentController>();
    controller->TotalEnvironments = 5;
    controller->isTest = true;
    // 7 modulo 5 gives environment 2. The stored number stays 7, as the check on Keys::EnvNo
    // shows; only the choice of prefab wraps.
    controller->environmentNo = 7;
    building.reset();  // the objects wake
    EXPECT_EQ(EnvironmentController::instance.get(), controller);
    // Waking only publishes the instance; it is this call that stores the number and creates the
    // environment.
    controller->Init();
    EXPECT_EQ(Keys::EnvNo.Get(), 7);
    EXPECT_EQ(builds[2], 1);
    ASSERT_NE(controller->currentEnvironmentObj.get(), nullptr);
    EXPECT_EQ(controller->currentEnvironmentObj->name, "Environment2(Clone)");
    EXPECT_TRUE(controller->currentEnvironmentObj->activeSelf());
}

TEST_F(EnvironmentTest, ANonPositiveCountOrNegativeNumberCreatesNothing) {
    RegisterEnvironments();
    LogCapture errors;
    std::optional<BuildScope> building(std::in_place);
    auto* controller = GameObject::Create("Environments")->AddComponent<EnvironmentController>();
    building.reset();  // the objects wake
    // Nothing can be taken modulo 0, so the count has to be refused before the division.
    controller->TotalEnvironments = 0;
    controller->ActivateEnvironment();
    EXPECT_TRUE(errors.ContainsError("TotalEnvironments must be positive"));
    controller->TotalEnvironments = 5;
    // In C++ -3 % 5 is -3, not 2, so the modulo alone would not bring a negative number into
    // range.
    Keys::EnvNo.Set(-3);
    controller->ActivateEnvironment();
    EXPECT_TRUE(errors.ContainsError("names no environment"));
    EXPECT_EQ(controller->currentEnvironmentObj.get(), nullptr);
    // An error alone is not enough: no builder may have run in either attempt.
    for (int t = 0; t < 7; ++t) EXPECT_EQ(builds[t], 0);
}

}  // namespace
}  // namespace td::test
