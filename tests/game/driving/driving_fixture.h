#pragma once
// The driving tests' fixture: a fresh headless World with an in-memory store and a vibrator that
// records, and builders for the small level scenes the tests drive: a flat ground box, a player
// car (vehicle controller, car control, camera settings) under a parent of its own, a follow
// camera, a level template with its start mark and end marker, the on-screen controls on a
// canvas, and the gameplay controller wired to them.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/prefs/memory_store.h"
#include "engine/services/device_recorders.h"
#include "game/driving/brake_on_release_controls.h"
#include "game/driving/car_controller.h"
#include "game/driving/car_settings.h"
#include "game/flow/car_position.h"
#include "game/flow/end_level_location.h"
#include "game/flow/game_play.h"
#include "game/flow/level.h"
#include "game/flow/so_var_float.h"
#include "game/flow/so_var_int.h"
#include "platform/follow_camera.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/prefs.h"
#include "platform/rendering.h"
#include "platform/services.h"
#include "platform/ui.h"
#include "platform/vehicle.h"
#include "tests/support/log_capture.h"

namespace td::test {

struct TestCar {
    GameObject* holder = nullptr;  // the parent of its own
    GameObject* root = nullptr;
    Rigidbody* body = nullptr;
    VehicleController* vehicle = nullptr;
    CarController* control = nullptr;
    CarSettings* settings = nullptr;
};

struct TestLevel {
    GameObject* root = nullptr;
    Level* level = nullptr;
    GameObject* start = nullptr;
    GameObject* end = nullptr;
};

struct TestControls {
    GameObject* canvas = nullptr;
    SteeringWheel* wheel = nullptr;  // the one control: gas, handbrake and steering
    BrakeOnReleaseControls* controls = nullptr;
    Button* steeringBtn = nullptr;
    Image* steeringImg = nullptr;
    Vector2 centre{200, 200};  // screen point of the control
};

class DrivingTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A static box whose top face is at y = 0.
    GameObject* Ground(float size = 400.f);

    // A player car standing at `at`, tagged "Player", under a holder object.
    TestCar Car(const std::string& name, Vector3 at = {}) {
        BuildScope scope;
        TestCar c;
        c.holder = GameObject::Create(name + "Holder");
        c.root = GameObject::Create(name, c.holder->transform());
        c.root->tag = "Player";
        c.root->transform()->SetPosition(at);
        c.body = c.root->AddComponent<Rigidbody>();
        c.body->mass = 1200.f;
        auto* chassis = c.root->AddComponent<BoxCollider>();
        chassis->center = {0, 0.6f, 0};
        chassis->size = {1.8f, 0.8f, 4.f};
        c.vehicle = c.root->AddComponent<VehicleController>();
        auto wheel = [&](const char* n, Vector3 p) {
            GameObject* w = GameObject::Create(n, c.root->transform());
            w->transform()->SetLocalPosition(p);
            return w->transform();
        };
        c.vehicle->frontLeftWheel = wheel("FL", {-0.8f, 0.35f, 1.3f});
        c.vehicle->frontRightWheel = wheel("FR", {0.8f, 0.35f, 1.3f});
        c.vehicle->rearLeftWheel = wheel("RL", {-0.8f, 0.35f, -1.3f});
        c.vehicle->rearRightWheel = wheel("RR", {0.8f, 0.35f, -1.3f});
        c.control = c.root->AddComponent<CarController>();
        c.settings = c.root->AddComponent<CarSettings>();
        c.settings->distance = 7.f;
        c.settings->height = 3.f;
        c.settings->hitIntensity = 0.4f;
        return c;
    }

    // The driving camera with its follow camera and post-processing.
    GameObject* CarCamera();

    // A level template (inactive, as templates stand in the scene) with its start mark at the
    // origin and its end marker `length` ahead.
    TestLevel LevelTemplate(const std::string& name, float length = 100.f, bool bonus = false);

    // The on-screen controls: one hold control (a steering wheel) that is the gas and the
    // handbrake button, and a button for the steering control's press.
    TestControls Controls();

    // A gameplay controller over the given cars and templates.
    GamePlay* Play(const std::vector<TestCar>& cars, const std::vector<TestLevel>& levels, GameObject* camera,
                   const TestControls* controls = nullptr);

    void Press(Vector2 at) { InputFeed::PointerPressed(at); }
    void Release(Vector2 at) { InputFeed::PointerReleased(at); }
    void Frames(int64_t n) { world->RunFrames(n); }
    void Seconds(double s) { world->RunSeconds(s); }

    std::optional<World> world;
    VibratorRecorder* vibrator = nullptr;
    std::shared_ptr<SOVarInt> lives = std::make_shared<SOVarInt>();
    std::shared_ptr<SOVarFloat> progression = std::make_shared<SOVarFloat>();
};

}  // namespace td::test
