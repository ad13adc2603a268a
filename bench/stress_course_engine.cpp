// The stress course through the engine: game objects with Rigidbody and colliders, the car on
// the VehicleController driven by the course's fixed input, and the game's own components where
// they do exactly the course's per-frame rule: swinging movers are PingPongMovement (3 sin 2t on
// local x, under a holder at the base), rotators are Rotate (100 degrees per second about y),
// gates are ParkingGate (closed 5 s, opening over 1 s, open 5 s, closing over 1 s). The game's
// coin pulls itself with a 1 s tween rather than the course's 20 % step, so coins keep a course
// behaviour of their own. Compare with bench_stress_course_direct (the same course on Bullet).
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "engine/core/world.h"
#include "engine/physics/physics_world.h"
#include "game/driving/parking_gate.h"
#include "game/driving/ping_pong_movement.h"
#include "game/driving/rotate.h"
#include "platform/physics.h"
#include "platform/vehicle.h"
#include "stress_course_layout.h"

namespace td {
namespace {

namespace c = course;

struct Tally {
    int pickups = 0;
};

class CourseCoin : public Behaviour {
public:
    Ref<Transform> car;
    Tally* tally = nullptr;
    void Update() override {
        const Transform* target = car.get();
        if (!target) return;
        Transform* self = transform();
        const Vector3 at = self->position();
        const Vector3 carAt = target->position();
        if (Vector3::Distance(at, carAt) < c::kCoinMagnetDistance)
            self->SetPosition(at + (carAt - at) * c::kCoinMagnetShare);
    }
    void OnTriggerEnter(Collider& other) override {
        if (other.transform()->root() != car->root()) return;
        ++tally->pickups;
        gameObject()->SetActive(false);
    }
};

// The course's fixed input, written into the car's input record at every physics step.
class CourseDriver : public Behaviour {
public:
    Ref<VehicleController> vehicle;
    void FixedUpdate() override {
        VehicleController* v = vehicle.get();
        const Rigidbody* rb = v->rigid();
        v->vehicleInput.throttle = c::EngineForce(v->speed / 3.6f) > 0.f ? 1.f : 0.f;
        v->vehicleInput.steering = c::Steering(rb->transform()->position().x, rb->velocity.x) / c::kMaxSteer;
    }
};

GameObject* MakeBox(const char* name, Vector3 at, const float size[3]) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetPosition(at);
    go->AddComponent<BoxCollider>()->size = {size[0], size[1], size[2]};
    return go;
}

GameObject* MakeKinematic(const char* name, Vector3 at) {
    const float unit[3] = {1, 1, 1};
    GameObject* go = MakeBox(name, at, unit);
    go->AddComponent<Rigidbody>()->isKinematic = true;
    return go;
}

VehicleController* MakeCourseCar() {
    GameObject* car = GameObject::Create("Car");
    car->transform()->SetPosition({0, c::kStartY, 0});
    car->AddComponent<BoxCollider>()->size = {c::kChassis[0], c::kChassis[1], c::kChassis[2]};
    car->AddComponent<Rigidbody>()->mass = c::kCarMass;
    auto* v = car->AddComponent<VehicleController>();
    // The course's raw input: full force at once, no speed limit of its own, steering as given.
    v->maxEngineTorque = c::kEngineForce * c::kWheelRadius;
    v->engineRampTime = 0.f;
    v->topSpeed = 1000.f;
    v->maxSteerAngle = v->steerAngleAtTopSpeed = c::kMaxSteer * Mathf::Rad2Deg;
    v->steerSpeed = 0.f;
    v->rollingResistance = 0.f;
    v->downforce = 0.f;
    v->wheelRadius = c::kWheelRadius;
    v->suspensionRestLength = c::kRestLength;
    v->suspensionStiffness = c::kStiffness;
    v->suspensionCompressionDamping = c::kCompression;
    v->suspensionRelaxationDamping = c::kRelaxation;
    v->maxSuspensionTravel = c::kTravel;
    v->tyreGrip = c::kGrip;
    v->rollInfluence = c::kRoll;
    Ref<Transform>* slots[4] = {&v->frontLeftWheel, &v->frontRightWheel, &v->rearLeftWheel,
                                &v->rearRightWheel};
    const float wx[4] = {-c::kWheelX, c::kWheelX, -c::kWheelX, c::kWheelX};
    const float wz[4] = {c::kWheelZ, c::kWheelZ, -c::kWheelZ, -c::kWheelZ};
    for (int i = 0; i < 4; ++i) {
        GameObject* wheel = GameObject::Create("Wheel", car->transform());
        wheel->transform()->SetLocalPosition({wx[i], -c::kRestLength, wz[i]});  // wheel centre at rest
        *slots[i] = wheel->transform();
    }
    v->StartEngine();
    return v;
}

void BuildCourse(Tally& tally) {
    BuildScope scope;
    for (int i = 0; i < c::kGroundBoxes; ++i) MakeBox("Ground", {0, -0.5f, c::GroundZ(i)}, c::kGroundSize);
    for (int i = 0; i < c::kObstaclePairs; ++i) {
        for (float x : {-8.f, 8.f})
            MakeBox("Obstacle", {x, c::kObstacleSize[1] * 0.5f, c::ObstacleZ(i)}, c::kObstacleSize);
    }
    VehicleController* car = MakeCourseCar();
    car->gameObject()->AddComponent<CourseDriver>()->vehicle = car;
    for (int i = 0; i < c::kCoins; ++i) {
        GameObject* coin = GameObject::Create("Coin");
        coin->transform()->SetPosition({0, 1, c::CoinZ(i)});
        auto* sphere = coin->AddComponent<SphereCollider>();
        sphere->radius = c::kCoinRadius;
        sphere->isTrigger = true;
        auto* logic = coin->AddComponent<CourseCoin>();
        logic->car = car->transform();
        logic->tally = &tally;
    }
    for (int i = 0; i < c::kMovers; ++i) {
        GameObject* holder = GameObject::Create("MoverBase");
        holder->transform()->SetPosition({c::MoverX(i), c::kSmallBoxY, c::MoverZ(i)});
        GameObject* mover = MakeKinematic("Mover", holder->transform()->position());
        mover->transform()->SetParent(holder->transform(), true);
        auto* swing = mover->AddComponent<PingPongMovement>();
        swing->type = PingPongMovement::Type::positon;
        swing->axis = PingPongMovement::Axis::x;
        swing->targetValue = 3.f;
        swing->speed = 2.f;
    }
    for (int i = 0; i < c::kRotators; ++i) {
        MakeKinematic("Rotator", {c::RotatorX(i), c::kSmallBoxY, c::RotatorZ(i)})->AddComponent<Rotate>();
    }
    for (int i = 0; i < c::kGates; ++i) {
        GameObject* gate = MakeKinematic("Gate", {c::GateX(i), c::kSmallBoxY, c::GateZ(i)});
        auto* cycle = gate->AddComponent<ParkingGate>();
        cycle->anim = gate->transform();
        cycle->spikeHurdles = false;
    }
}

void BM_StressCourseEngine(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        Tally tally;
        auto world = std::make_unique<World>();
        Time::SetFixedDeltaTime(c::kFixedStep);
        const auto t0 = std::chrono::steady_clock::now();
        BuildCourse(tally);
        world->RunFrames(1);  // the first frame runs the Starts (no fixed step yet)
        const double loadMs =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        world->RunFrames(c::kFrames - 1);
        const double us =
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
        state.PauseTiming();
        state.counters["us_per_frame"] = us / (c::kFrames - 1);
        state.counters["steps"] = static_cast<double>(PhysicsWorld::Get().Stats().steps);
        state.counters["pickups"] = tally.pickups;
        state.counters["final_z"] = GameObject::Find("Car")->transform()->position().z;
        state.counters["load_ms"] = loadMs;
        world.reset();
        state.counters["peak_MiB"] = c::PeakMemoryMiB();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StressCourseEngine)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
}  // namespace td
