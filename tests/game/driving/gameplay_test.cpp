// The gameplay controller in real frames: level placement, the cars on the start mark, the start
// of play, lives and their icons, progress to the end marker, "LevelId" and the brake hint.
#include <gtest/gtest.h>

#include "game/flow/game_manager.h"
#include "game/flow/level_manager.h"
#include "game/flow/player_keys.h"
#include "tests/game/driving/driving_fixture.h"

namespace td::test {
namespace {

// Scene for the gameplay controller. Build leaves the first frame to the test, because that frame
// places the level and the cars, so templates, keys and switches have to be changed before it.
class GamePlayTest : public DrivingTest {
protected:
    // One car, one template, the camera and the controls; frames not yet run.
    void Build(bool withGameManager = false) {
        // Optional because the end of a level takes another path without a game manager: the
        // stand-alone panel instead of the manager's state change.
        if (withGameManager) {
            BuildScope scope;
            gm = GameObject::Create("Managers")->AddComponent<GameManager>();
        }
        Ground();
        GameObject* camera = CarCamera();  // before the car, which looks it up when enabled
        car = Car("Car0");
        level = LevelTemplate("Level1");
        controls = Controls();
        play = Play({car}, {level}, camera, &controls);
        BuildScope scope;
        for (int i = 0; i < 3; ++i) {
            // Each life is a slot holding a particle and an icon side by side. Only the icon is
            // handed to the controller, so the particle must be found through the slot they share.
            GameObject* slot = GameObject::CreateUI("Life" + std::to_string(i), controls.canvas->transform());
            GameObject* particle = GameObject::CreateUI("particle", slot->transform());
            // Off at the start, so an active particle means that a hit fired it.
            particle->SetActive(false);
            particles.push_back(particle);
            play->lifeImg.emplace_back(
                GameObject::CreateUI("Icon", slot->transform())->AddComponent<Image>());
        }
        play->levelUpPanel = GameObject::Create("levelUpPanel");
        play->levelUpPanel->SetActive(false);
        play->gear = GameObject::Create("gear");
        play->health = GameObject::Create("health");
        play->carSelectionButton = GameObject::Create("carSelectionButton");
        play->steerSelectionButton = GameObject::Create("steerSelectionButton");
    }
    int IconsShown() const {
        int n = 0;
        for (const auto& icon : play->lifeImg) n += icon->gameObject()->activeSelf() ? 1 : 0;
        return n;
    }

    GameManager* gm = nullptr;
    TestCar car;
    TestLevel level;
    TestControls controls;
    GamePlay* play = nullptr;
    std::vector<GameObject*> particles;
};

TEST_F(GamePlayTest, SetUpPlacesACopyOfTheTemplateAndEveryCarOnTheStartMark) {
    Build();
    // Stands away from the start mark, so ending up there proves that every car is moved and not
    // just the active one.
    TestCar second = Car("Car1", {30, 0, 30});
    play->playerCars.emplace_back(second.root);
    // Changed on the template before the first frame, so the copy inherits it. The level's root is
    // at the origin, so the local (5, 0, 8) is also the world position expected below.
    level.start->transform()->SetLocalPosition({5, 0, 8});
    level.start->transform()->SetLocalEulerAngles({0, 90, 0});
    Frames(1);
    ASSERT_NE(play->activeLevel.get(), nullptr);
    EXPECT_NE(play->activeLevel.get(), level.root) << "a day template is copied";
    EXPECT_EQ(play->activeLevel->name, "Level1(Clone)");
    EXPECT_TRUE(play->activeLevel->activeSelf());
    EXPECT_FALSE(level.root->activeSelf()) << "the template itself stays put away";
    EXPECT_EQ(play->carPosition->name, "Start");
    for (const TestCar& c : {car, second}) {
        const Vector3 p = c.root->transform()->position();
        EXPECT_NEAR(p.x, 5.f, 1e-4f);
        EXPECT_NEAR(p.z, 8.f, 1e-4f);
        EXPECT_NEAR(c.root->transform()->eulerAngles().y, 90.f, 1e-3f);
    }
    EXPECT_EQ(play->activeCar.get(), car.vehicle) << "\"ActivatedCar\" 0";
    EXPECT_EQ(lives->Value, 3);
}

TEST_F(GamePlayTest, ANightTemplateIsUsedInPlace) {
    Build();
    // LevelTemplate gives every template the night type, yet "Level1" and "Level2" are copied in
    // the other tests. What sets this one apart is "Night" in its name.
    TestLevel night = LevelTemplate("Level2Night");
    play->allLevels.emplace_back(night.root);
    play->testLevelNo = 1;
    Frames(1);
    EXPECT_EQ(play->activeLevel.get(), night.root);
    EXPECT_TRUE(night.root->activeSelf());
    EXPECT_EQ(night.root->transform()->parent(), nullptr);
}

TEST_F(GamePlayTest, TheLevelManagersChoiceNamesTheTemplate) {
    Build();
    TestLevel second = LevelTemplate("Level2");
    play->allLevels.emplace_back(second.root);
    // Turns off the fixed test level so that the level manager decides.
    play->testLevel = false;
    {
        BuildScope scope;
        auto* lm = GameObject::Create("LevelManager")->AddComponent<LevelManager>();
        lm->SetSequence();
        // Set after SetSequence, so this is the value in place when the controller starts. Id 2
        // leads to index 1, because ids count from 1 and the list from 0.
        lm->currentLevelId = 2;
    }
    Frames(1);
    EXPECT_EQ(play->index, 1);
    EXPECT_EQ(play->activeLevel->name, "Level2(Clone)");
}

TEST_F(GamePlayTest, ABonusTemplateShowsTheCoinCanvas) {
    Build();
    // Set on the template; the controller works with a copy, which brings the flag along.
    level.level->isBonusLevel = true;
    play->coinCanvas = GameObject::Create("coinCanvas");
    play->coinCanvas->SetActive(false);
    Frames(1);
    EXPECT_TRUE(play->isBonusLevel);
    EXPECT_TRUE(play->coinCanvas->activeSelf());
}

TEST_F(GamePlayTest, TheFirstTouchOfTheSteeringControlStartsPlayOnce) {
    Build(true);
    // Frozen beforehand, so the None expected after the touch can only come from the controller
    // releasing it.
    car.body->constraints = RigidbodyConstraints::FreezeAll;
    Frames(1);
    ASSERT_EQ(gm->gameState, GameStates::Ready);
    EXPECT_FALSE(car.control->canHit);
    play->OnSteeringButtonClick();
    EXPECT_TRUE(play->firstTimeClicked);
    EXPECT_EQ(gm->gameState, GameStates::Running);
    EXPECT_TRUE(car.control->canHit);
    EXPECT_EQ(car.body->constraints, RigidbodyConstraints::None);
    EXPECT_TRUE(car.vehicle->engineRunning());
    EXPECT_FALSE(play->carSelectionButton->activeSelf());
    EXPECT_FALSE(play->steerSelectionButton->activeSelf());
    EXPECT_EQ(car.root->transform()->parent(), nullptr);
    // Removal takes effect with the next frame. The car has already been detached above, so it
    // survives its holder.
    Ref<GameObject> holder(car.holder);
    Frames(1);
    EXPECT_FALSE(holder) << "the car's own parent is removed";

    // A second touch changes nothing.
    car.body->constraints = RigidbodyConstraints::FreezeAll;
    // Both values are put back to how they were before play. If the second touch ran the start
    // again, it would release the body and set canHit to true.
    car.control->canHit = false;
    play->OnSteeringButtonClick();
    EXPECT_EQ(car.body->constraints, RigidbodyConstraints::FreezeAll);
    EXPECT_FALSE(car.control->canHit);
}

TEST_F(GamePlayTest, ThreeHitsEmptyTheIconsFireTheirParticlesAndLoseTheLevel) {
    Build(true);
    Frames(1);
    play->OnSteeringButtonClick();
    // Hits take icons from the end of the list: the first hides icon 2 and fires particle 2, the
    // second does the same for index 1. The third hides icon 0 without a particle and ends the
    // level.
    play->Hit();
    EXPECT_EQ(IconsShown(), 2);
    EXPECT_EQ(lives->Value, 2);
    EXPECT_TRUE(particles[2]->activeSelf());
    play->Hit();
    EXPECT_EQ(IconsShown(), 1);
    EXPECT_TRUE(particles[1]->activeSelf());
    EXPECT_EQ(gm->gameState, GameStates::Running);
    play->Hit();
    EXPECT_EQ(IconsShown(), 0);
    EXPECT_EQ(lives->Value, 0);
    EXPECT_FALSE(particles[0]->activeSelf()) << "no particle for the last icon";
    // LevelComplete covers a win and a loss alike; _levelBool tells them apart.
    EXPECT_EQ(gm->gameState, GameStates::LevelComplete);
    EXPECT_FALSE(gm->_levelBool) << "lost";
    EXPECT_EQ(car.body->constraints, RigidbodyConstraints::FreezeAll) << "the car is stopped";
    EXPECT_FALSE(play->gear->activeSelf());
    EXPECT_FALSE(controls.steeringBtn->interactable);
    EXPECT_FALSE(play->levelUpPanel->activeSelf()) << "the game manager's flow, not the stand-alone panel";
    EXPECT_EQ(vibrator->Durations().size(), 0u) << "no sound manager: no haptics";
}

TEST_F(GamePlayTest, WithoutAGameManagerTheEndShowsTheStandAlonePanel) {
    Build();
    Frames(1);
    play->OnSteeringButtonClick();
    // Three hits use up all three lives, which ends the level with no manager to report to.
    for (int i = 0; i < 3; ++i) play->Hit();
    EXPECT_TRUE(play->levelUpPanel->activeSelf());
    EXPECT_EQ(car.body->constraints, RigidbodyConstraints::FreezeAll);
}

TEST_F(GamePlayTest, PublishedProgressReachesOneAt91PercentOfTheWay) {
    Build();
    Frames(1);
    // The distance is measured from the placed car to the end marker, so it would be wrong or zero
    // if the marker reported first.
    ASSERT_GT(play->_maxDistanceFromEndLevel, 0.f) << "the end marker reported after the cars were placed";
    Frames(1);
    EXPECT_FLOAT_EQ(progression->Value, 0.f);
    const Vector3 start = car.root->transform()->position();
    const Vector3 end = play->_endLevelPosition;
    struct Case {
        float fraction;
        float published;
    };
    // The expected values are the covered fraction times 1.1, capped at 1: 0.5 gives 0.55, 0.8
    // gives 0.88, and 0.91 gives 1.001, which becomes 1. The bar is therefore full shortly before
    // the marker.
    for (const Case c : {Case{0.5f, 0.55f}, Case{0.8f, 0.88f}, Case{0.91f, 1.f}, Case{1.f, 1.f}}) {
        car.root->transform()->SetPosition(Vector3::Lerp(start, end, c.fraction));
        car.body->isKinematic = true;  // stays where it is put
        Frames(1);
        EXPECT_NEAR(progression->Value, c.published, 1e-3f) << c.fraction;
    }
}

TEST_F(GamePlayTest, LevelIdWrapsAfterTheLastLevelAndASkipAdvancesItLikeAWin) {
    Build(true);
    Frames(1);
    // One below the last id, so the first call reaches 21 and the second wraps to 0.
    Keys::LevelId.Set(20);
    play->LevelUp();
    EXPECT_EQ(Keys::LevelId.Get(), 21);
    play->LevelUp();
    EXPECT_EQ(Keys::LevelId.Get(), 0);
    // Raised on the game manager, not called on the controller, so this also checks that the
    // controller listens to the event.
    gm->OnSkipLevelEvent.Invoke();
    EXPECT_EQ(Keys::LevelId.Get(), 1);
}

TEST_F(GamePlayTest, TheBrakeHintShowsOnceOnTheFirstLevelOnly) {
    Build();
    play->brakeOnboarding = GameObject::Create("brakeOnboarding");
    play->brakeOnboarding->SetActive(false);
    Frames(1);
    play->ShowOnBoarding();
    // The hint appears about one second after the call: still hidden at 0.9, visible at 1.1, and
    // gone again by 3.1.
    Seconds(0.9);
    EXPECT_FALSE(play->brakeOnboarding->activeSelf());
    Seconds(0.2);
    EXPECT_TRUE(play->brakeOnboarding->activeSelf());
    Seconds(2.0);
    EXPECT_FALSE(play->brakeOnboarding->activeSelf());
    play->ShowOnBoarding();
    Seconds(1.5);
    EXPECT_FALSE(play->brakeOnboarding->activeSelf()) << "once per level";

    // Clears the once-only flag, so the stored level id is the only thing left that can hold the
    // hint back.
    play->shownOnce = false;
    Keys::LevelId.Set(3);
    play->ShowOnBoarding();
    // By the timing above, the hint would be on screen at 1.5 seconds if it were allowed.
    Seconds(1.5);
    EXPECT_FALSE(play->brakeOnboarding->activeSelf()) << "not after the first level";
}

TEST_F(GamePlayTest, TheGarageHidesTheInLevelControlsAndBlendsToTheGarageView) {
    Build();
    // Lets the opening camera blend finish, so the garage blend starts from a settled view and not
    // from one still moving.
    Seconds(1.5);  // the level view is reached
    play->DeactivateUI();
    EXPECT_FALSE(play->gear->activeSelf());
    EXPECT_FALSE(play->health->activeSelf());
    EXPECT_FALSE(controls.steeringBtn->interactable);
    EXPECT_FALSE(controls.steeringImg->enabled());
    Seconds(1.3);
    auto* follow = play->carCamera->GetComponent<FollowCamera>();
    // The car's own settings ask for distance 7 and height 3, so values near 12 and 3.5 can only
    // come from the garage view. The tolerances allow for the tail of the blend.
    EXPECT_NEAR(follow->distance, 12.f, 0.2f);
    EXPECT_NEAR(follow->height, 3.5f, 0.1f);
    play->ActivateUI();
    EXPECT_TRUE(play->gear->activeSelf());
    EXPECT_TRUE(controls.steeringBtn->interactable);
    EXPECT_TRUE(controls.steeringImg->enabled());
}

// A stored car that names no player car, or is not a whole number, is logged and car 0 plays.
TEST_F(GamePlayTest, AnActivatedCarThatNamesNoCarIsLoggedAndCarZeroPlays) {
    // Each case writes the key its own way. The lambdas capture nothing, so they convert to plain
    // function pointers.
    struct Case {
        void (*store)();
        const char* logged;
    };
    // With one car the valid range is 0..0. Numbers outside it are refused on both sides, and a
    // float or a text is refused for its type, not converted.
    const Case cases[] = {
        {[] { Keys::ActivatedCar.Set(7); }, "\"ActivatedCar\" is 7, outside 0..0; using 0"},
        {[] { Keys::ActivatedCar.Set(-1); }, "\"ActivatedCar\" is -1, outside 0..0; using 0"},
        {[] { PlayerPrefs::SetFloat("ActivatedCar", 1.f); },
         "\"ActivatedCar\" holds a float, not an index; using 0"},
        {[] { PlayerPrefs::SetString("ActivatedCar", "2"); },
         "\"ActivatedCar\" holds a text, not an index; using 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.logged);
        LogCapture errors;
        // Stored before Build and the first frame, since the controller reads the key when it sets
        // up the cars.
        c.store();
        Build();
        Frames(2);
        EXPECT_TRUE(errors.ContainsError(c.logged));
        EXPECT_EQ(play->activeCar.get(), car.vehicle);
        EXPECT_TRUE(car.root->activeSelf()) << "car 0 stands on the start mark";
        play->OnSteeringButtonClick();
        EXPECT_TRUE(play->firstTimeClicked);
        EXPECT_EQ(car.root->GetComponent<Rigidbody>()->constraints, RigidbodyConstraints::None)
            << "and drives";
        // Gives the next case a fresh world and an empty store, so this case's key can't carry
        // over. Ending on SetUp also leaves a world in place for the TearDown that the test
        // framework runs itself.
        TearDown();
        SetUp();
    }
}

}  // namespace
}  // namespace td::test
