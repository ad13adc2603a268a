// The car control in real frames with real contacts and triggers: the hit threshold (a relative
// speed above 4, exactly 4 is not), the second of grace, the struck object's reaction and the
// camera shake, the finish and fatal triggers and their order, the speed breaker, the torque
// scaling at start, the engine start and the level turbo.
#include <gtest/gtest.h>

#include "game/driving/car_on_hit.h"
#include "game/driving/ui_turbo_booster.h"
#include "game/flow/game_manager.h"
#include "game/flow/so_brunex_extra_settings.h"
#include "tests/game/driving/driving_fixture.h"

namespace td::test {
namespace {

// Objects are thrown at a fixed car or triggers are placed around it, and the outcome is read from
// the lives left and from the game's state.
class CarControlTest : public DrivingTest {
protected:
    // A gameplay controller with the camera, and a car body frozen in place at the origin
    // (no gravity): things are thrown at it.
    void Build() {
        Physics::SetGravity({0, 0, 0});
        camera = CarCamera();
        {
            BuildScope scope;
            play = GameObject::Create("GamePlay")->AddComponent<GamePlay>();
            play->carCamera = camera;
            play->_soLives = lives;
            // Hits() subtracts the lives left from this nine, so the two numbers must change
            // together.
            play->lives = 9;
            car = GameObject::Create("Car");
            car->tag = "Player";
            body = car->AddComponent<Rigidbody>();
            body->useGravity = false;
            body->mass = 1200.f;
            // A frozen car cannot pick up speed from an impact, so the relative speed of a contact
            // is simply the speed of the ball.
            body->constraints = RigidbodyConstraints::FreezeAll;
            car->AddComponent<BoxCollider>()->size = {2, 1, 4};
            control = car->AddComponent<CarController>();
        }
        Frames(1);
        control->canHit = true;  // as the start of play does
    }
    // A light ball in front of the car, flying at it at `speed`.
    GameObject* Throw(float speed, float x = 0.f, const std::string& tag = "Untagged") {
        BuildScope scope;
        GameObject* ball = GameObject::Create("Ball");
        ball->tag = tag;
        // The car's front face is at z = 2 and the ball's radius is 0.25, which leaves a gap of
        // 0.1 m. Even the slowest ball thrown here crosses it within two frames.
        ball->transform()->SetPosition({x, 0, 2.35f});
        auto* rb = ball->AddComponent<Rigidbody>();
        rb->useGravity = false;
        rb->mass = 1.f;
        rb->velocity = {0, 0, -speed};
        ball->AddComponent<SphereCollider>()->radius = 0.25f;
        return ball;
    }
    // A static trigger around the car.
    GameObject* Trigger(const std::string& name, const std::string& tag) {
        BuildScope scope;
        GameObject* go = GameObject::Create(name);
        go->tag = tag;
        auto* box = go->AddComponent<BoxCollider>();
        box->isTrigger = true;
        // Larger than the car's 2 x 1 x 4 box on every axis, so a new trigger overlaps the car
        // from the start and nothing has to move.
        box->size = {4, 3, 6};
        return go;
    }
    int Hits() const { return 9 - play->lives; }

    GameObject* camera = nullptr;
    GamePlay* play = nullptr;
    GameObject* car = nullptr;
    Rigidbody* body = nullptr;
    CarController* control = nullptr;
};

TEST_F(CarControlTest, AHitNeedsARelativeSpeedAboveFour) {
    struct Case {
        float speed;
        int hits;
    };
    for (const Case c : {Case{3.99f, 0}, Case{4.f, 0}, Case{4.01f, 1}, Case{9.f, 1}}) {
        // Each case needs its own world, because a hit takes a life and clears canHit, which would
        // hide the next one.
        world.emplace();
        Build();
        Throw(c.speed);
        Seconds(0.3);
        EXPECT_EQ(Hits(), c.hits) << c.speed;
        // A counted hit clears canHit, and 0.3 s later the grace is still running. A contact that
        // was too slow must leave it set.
        EXPECT_EQ(control->canHit, c.hits == 0) << c.speed;
    }
}

TEST_F(CarControlTest, AHitStrikesTheObjectShakesTheCameraAndGivesASecondOfGrace) {
    Build();
    // The three balls use x = -0.6, 0 and 0.6. With a radius of 0.25 they stay 0.1 m apart and
    // cannot knock into each other, and all of them still meet the 2 m wide car.
    GameObject* parked = Throw(6.f, -0.6f, "ParkedCar");
    auto* reaction = parked->AddComponent<CarOnHit>();
    reaction->breakLights = GameObject::Create("BrakeLights", parked->transform());
    Seconds(0.1);
    EXPECT_EQ(Hits(), 1);
    EXPECT_TRUE(reaction->isLight) << "the struck parked car reacts";
    EXPECT_TRUE(camera->GetComponent<FollowCamera>()->isShaking());
    Seconds(0.4);
    Throw(6.f, 0.f);  // 0.5 s after the hit: inside the grace
    // Runs to 1.1 s after the start. The second ball strikes within the grace, and its contact
    // must not count later either.
    Seconds(0.6);
    EXPECT_EQ(Hits(), 1);
    Seconds(0.1);
    Throw(6.f, 0.6f);  // 1.2 s after the first hit
    Seconds(0.2);
    EXPECT_EQ(Hits(), 2);
}

TEST_F(CarControlTest, TheFinishWinsAndALaterFatalTriggerOnlyStopsTheCar) {
    Build();
    // The lambda ends the BuildScope as soon as the manager is created, before the frames below
    // run.
    auto* gm = [] {
        BuildScope scope;
        return GameObject::Create("Managers")->AddComponent<GameManager>();
    }();
    play->gear = GameObject::Create("gear");
    Frames(1);
    gm->GameStart();
    // The freeze from Build() is lifted here, so finding FreezeAll at the end proves that the
    // fatal trigger stopped the car.
    body->constraints = RigidbodyConstraints::None;
    GameObject* finish = Trigger("Finish", "Finish");
    // Created inactive, so that only the finish can have switched it on.
    GameObject::Create("levelCompleteParticle", finish->transform())->SetActive(false);
    // Waits for the contact instead of assuming a frame count, since the fatal trigger below must
    // come after the finish. The limit of ten frames keeps a missed trigger from hanging the test.
    for (int i = 0; i < 10 && control->canHit; ++i) Frames(1);
    ASSERT_FALSE(control->canHit) << "the finish was reached";
    EXPECT_TRUE(finish->transform()->Find("levelCompleteParticle")->gameObject()->activeSelf());
    EXPECT_FALSE(finish->GetComponent<BoxCollider>()->enabled()) << "it fires once";
    EXPECT_FALSE(play->gear->activeSelf());
    Frames(2);  // the finish sequence's one-frame wait is over
    Trigger("Fatal", "Hit");
    Frames(3);
    EXPECT_EQ(gm->gameState, GameStates::LevelComplete);
    // The fatal trigger arrives once the result is settled, so it stops the car but can no longer
    // turn the win into a loss.
    EXPECT_TRUE(gm->_levelBool) << "won";
    EXPECT_EQ(body->constraints, RigidbodyConstraints::FreezeAll) << "but the car is stopped";
}

TEST_F(CarControlTest, AFatalTriggerBeforeTheFinishSequenceEndsLosesTheLevel) {
    Build();
    auto* gm = [] {
        BuildScope scope;
        return GameObject::Create("Managers")->AddComponent<GameManager>();
    }();
    Frames(1);
    gm->GameStart();
    Trigger("Finish", "Finish");
    // Placed in the same frame as the finish, so the car meets it before the finish sequence has
    // waited out its one frame. The loss then takes precedence over the finish.
    Trigger("Fatal", "Hit");
    Frames(6);
    EXPECT_EQ(gm->gameState, GameStates::LevelComplete);
    EXPECT_FALSE(gm->_levelBool) << "lost";
}

TEST_F(CarControlTest, ASpeedBreakerGivesOnlyALightPulse) {
    Build();
    // It carries no tag of its own, so the name is what marks it as a speed breaker.
    Trigger("speed breaker 2", "Untagged");
    Frames(6);
    // Exactly one pulse, although the car stays inside for all six frames: entering triggers it,
    // staying does not.
    ASSERT_EQ(vibrator->Durations().size(), 1u);
    EXPECT_EQ(vibrator->Durations()[0], 10);
    EXPECT_EQ(Hits(), 0);
}

TEST_F(CarControlTest, TorqueIsScaledOnceTheEngineStartsAfterEachEnableAndTheTurboRaisesTheSpeedValue) {
    auto tuning = std::make_shared<SOBrunexExtraSettings>();
    tuning->SpeedMultiplier = 2.f;
    tuning->AccelerationMultiplier = 1.5f;
    tuning->BreakForceMultiplier = 0.5f;
    tuning->LevelTurboMultiplier = 1.25f;
    TestCar c;
    {
        BuildScope scope;
        Ground();
        c = Car("Car0");
        c.vehicle->topSpeed = 70.f;
        c.vehicle->maxEngineTorque = 500.f;
        c.vehicle->brakeTorque = 1800.f;
        c.control->_extraSettings = tuning;
    }
    // The checks at 0.4 s and 0.6 s bracket the engine start at 0.5 s.
    Seconds(0.4);
    EXPECT_FALSE(c.vehicle->engineRunning());
    Seconds(0.2);
    EXPECT_TRUE(c.vehicle->engineRunning()) << "0.5 s after the enable";
    EXPECT_FLOAT_EQ(c.control->turnedCarSpeed, 70.f);
    EXPECT_FLOAT_EQ(c.control->straightCarSpeed, 146.f);
    // 500 x 1.5 = 750 for the engine, and below it 1800 x 0.5 = 900 for the brakes.
    EXPECT_FLOAT_EQ(c.vehicle->maxEngineTorque, 750.f);
    EXPECT_FLOAT_EQ(c.vehicle->brakeTorque, 900.f);

    c.root->SetActive(false);
    // The engine is stopped by hand while the car is disabled, so finding it running later means
    // that the new enable started it.
    c.vehicle->KillEngine();
    c.root->SetActive(true);
    Seconds(0.6);
    EXPECT_TRUE(c.vehicle->engineRunning()) << "started again after the new enable";
    // A second scaling would give 750 x 1.5 = 1125.
    EXPECT_FLOAT_EQ(c.vehicle->maxEngineTorque, 750.f) << "never scaled twice";
    GameObject* copy = Instantiate(c.root);
    Frames(1);
    EXPECT_FLOAT_EQ(copy->GetComponent<VehicleController>()->maxEngineTorque, 750.f) << "nor on a copy";

    UITurboBooster::OnActivateLevelTurbo.Invoke();
    EXPECT_FLOAT_EQ(c.control->straightCarSpeed, 146.f * 1.25f);
    c.root->SetActive(false);
    // Were the control still subscribed, the factor would apply twice and give about 228 instead
    // of 182.5.
    UITurboBooster::OnActivateLevelTurbo.Invoke();
    EXPECT_FLOAT_EQ(c.control->straightCarSpeed, 146.f * 1.25f) << "unsubscribed while disabled";
}

}  // namespace
}  // namespace td::test
