// The stress course written straight on Bullet, with no engine: the yardstick for the engine's
// own run of the same course (bench_stress_course_engine). Same frame clock (1/60 s frames,
// 0.02 s fixed steps with the engine's accumulator), same per-frame rules, same car.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <chrono>
#include <memory>
#include <vector>

#include "stress_course_layout.h"

namespace td {
namespace {

namespace c = course;

// Drives a raycast car along a course of static boxes, coins and moving boxes in one Bullet world
// and reports the time per frame. The Course constructor builds and registers everything; Frame
// then advances the clock, runs PhysicsStep for each fixed step that is due and ends with
// FrameLogic, which places coins and moving boxes for the steps to come. PhysicsStep sets the
// car's controls, steps the world and takes out the coins the car touched. Course owns the shapes
// and bodies while Bullet holds plain pointers, so its destructor unregisters them before they are
// freed.
constexpr int kCoinFlag = 1;

// Wheel rays: solid objects only, never the chassis.
class Raycaster : public btVehicleRaycaster {
public:
    Raycaster(btDynamicsWorld& world, const btCollisionObject* chassis) : world_(world), chassis_(chassis) {}
    // Finds the closest hit for one wheel. Bullet's default vehicle raycaster accepts only rigid
    // bodies, but the ground and obstacles here are plain collision objects, so it would find no
    // road. A null return means the wheel is in the air.
    void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override {
        struct Callback : btCollisionWorld::ClosestRayResultCallback {
            Callback(const btVector3& f, const btVector3& t, const btCollisionObject* self)
                : ClosestRayResultCallback(f, t), self_(self) {}
            bool needsCollision(btBroadphaseProxy* proxy) const override {
                const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
                // The chassis is skipped because the wheel rays start at its own height, inside
                // it. The flag test skips coins, which would otherwise lift a wheel like a bump.
                if (o == self_ || (o->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE))
                    return false;
                return ClosestRayResultCallback::needsCollision(proxy);
            }
            const btCollisionObject* self_;
        } cb(from, to, chassis_);
        world_.rayTest(from, to, cb);
        if (!cb.hasHit()) return nullptr;
        result.m_hitPointInWorld = cb.m_hitPointWorld;
        result.m_hitNormalInWorld = cb.m_hitNormalWorld.normalized();
        // Fraction of the ray from 0 to 1, from which the vehicle works out the suspension length.
        result.m_distFraction = cb.m_closestHitFraction;
        return const_cast<btCollisionObject*>(cb.m_collisionObject);
    }

private:
    btDynamicsWorld& world_;
    const btCollisionObject* chassis_;
};

// Member order matters: members are destroyed in reverse, so shapes outlive the objects that use
// them, and the world goes after all of its bodies but before the dispatcher, broadphase and
// solver it points to.
struct Course {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};

    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> statics;
    struct Coin {
        std::unique_ptr<btCollisionObject> object;
        btVector3 position;
        // True while the object is registered in the world. It goes false once, on pickup, and
        // both FrameLogic and the destructor rely on it.
        bool active = true;
    };
    std::vector<Coin> coins;
    struct Kinematic {
        std::unique_ptr<btRigidBody> body;
        // Rest position. Each pose is worked out afresh from this and the time, so no error builds
        // up over the run.
        btVector3 base;
    };
    std::vector<Kinematic> movers, rotators, gates;
    std::unique_ptr<btRigidBody> chassis;
    std::unique_ptr<Raycaster> raycaster;
    std::unique_ptr<btRaycastVehicle> car;

    double time = 0, accumulator = 0;
    long steps = 0;
    int pickups = 0;

    // Takes full edge lengths, while Bullet wants half extents: an edge of 1 becomes 0.5. The
    // returned pointer stays valid as the vector grows, since only the owning pointers move.
    btCollisionShape* Box(const float size[3]) {
        shapes.push_back(std::make_unique<btBoxShape>(btVector3(size[0], size[1], size[2]) * 0.5f));
        return shapes.back().get();
    }
    void AddStatic(btCollisionShape* shape, btVector3 at) {
        auto o = std::make_unique<btCollisionObject>();
        o->setCollisionShape(shape);
        o->setWorldTransform(btTransform(btQuaternion::getIdentity(), at));
        o->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
        o->setActivationState(ISLAND_SLEEPING);  // Bullet then skips its box every step
        // In the static group and masked against it, so static objects form no pairs with each
        // other and cost nothing in the narrow phase.
        world.addCollisionObject(o.get(), btBroadphaseProxy::StaticFilter, ~btBroadphaseProxy::StaticFilter);
        statics.push_back(std::move(o));
    }
    Kinematic MakeKinematic(btCollisionShape* shape, btVector3 at) {
        btRigidBody::btRigidBodyConstructionInfo info(0.f, nullptr, shape);
        Kinematic k{std::make_unique<btRigidBody>(info), at};
        k.body->setCollisionFlags(k.body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        // Must come before addRigidBody: a body of mass 0 counts as static and would be put to
        // sleep there, and Bullet would then stop following its new poses.
        k.body->setActivationState(DISABLE_DEACTIVATION);
        k.body->setWorldTransform(btTransform(btQuaternion::getIdentity(), at));
        // Bullet derives a kinematic body's velocity from the change since this transform. Left at
        // the origin, a box 100 units away would seem to move at 5000 units per second in the
        // first 0.02 s step.
        k.body->setInterpolationWorldTransform(k.body->getWorldTransform());
        world.addRigidBody(k.body.get());
        return k;
    }

    Course() {
        world.setGravity(btVector3(0, -9.81f, 0));
        // Only active objects get their bounding boxes refreshed in a step, which spares the
        // sleeping statics but obliges FrameLogic to update moved coins itself.
        world.setForceUpdateAllAabbs(false);
        btCollisionShape* ground = Box(c::kGroundSize);
        for (int i = 0; i < c::kGroundBoxes; ++i) AddStatic(ground, btVector3(0, -0.5f, c::GroundZ(i)));
        btCollisionShape* obstacle = Box(c::kObstacleSize);
        for (int i = 0; i < c::kObstaclePairs; ++i) {
            for (float x : {-8.f, 8.f})
                AddStatic(obstacle, btVector3(x, c::kObstacleSize[1] * 0.5f, c::ObstacleZ(i)));
        }
        shapes.push_back(std::make_unique<btSphereShape>(c::kCoinRadius));
        btCollisionShape* coin = shapes.back().get();
        for (int i = 0; i < c::kCoins; ++i) {
            Coin k{std::make_unique<btCollisionObject>(), btVector3(0, 1, c::CoinZ(i))};
            k.object->setCollisionShape(coin);
            k.object->setWorldTransform(btTransform(btQuaternion::getIdentity(), k.position));
            k.object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                                        btCollisionObject::CF_NO_CONTACT_RESPONSE);
            // Other objects keep Bullet's default user index of -1, so this value alone tells
            // PhysicsStep which side of a contact is a coin.
            k.object->setUserIndex(kCoinFlag);
            k.object->setActivationState(ISLAND_SLEEPING);
            world.addCollisionObject(k.object.get(), btBroadphaseProxy::StaticFilter,
                                     ~btBroadphaseProxy::StaticFilter);
            coins.push_back(std::move(k));
        }
        const float unit[3] = {1, 1, 1};
        btCollisionShape* small = Box(unit);
        for (int i = 0; i < c::kMovers; ++i)
            movers.push_back(MakeKinematic(small, btVector3(c::MoverX(i), c::kSmallBoxY, c::MoverZ(i))));
        for (int i = 0; i < c::kRotators; ++i)
            rotators.push_back(
                MakeKinematic(small, btVector3(c::RotatorX(i), c::kSmallBoxY, c::RotatorZ(i))));
        for (int i = 0; i < c::kGates; ++i)
            gates.push_back(MakeKinematic(small, btVector3(c::GateX(i), c::kSmallBoxY, c::GateZ(i))));

        btCollisionShape* chassisShape = Box(c::kChassis);
        btVector3 inertia;
        chassisShape->calculateLocalInertia(c::kCarMass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(c::kCarMass, nullptr, chassisShape, inertia);
        chassis = std::make_unique<btRigidBody>(info);
        chassis->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, c::kStartY, 0)));
        // Keeps the car from falling asleep, which would stop it reacting to the engine force.
        chassis->setActivationState(DISABLE_DEACTIVATION);
        world.addRigidBody(chassis.get());
        btRaycastVehicle::btVehicleTuning tuning;
        tuning.m_suspensionStiffness = c::kStiffness;
        tuning.m_suspensionCompression = c::kCompression;
        tuning.m_suspensionDamping = c::kRelaxation;
        // Bullet takes the travel in centimetres, so 0.2 m would be passed as 20.
        tuning.m_maxSuspensionTravelCm = c::kTravel * 100.f;
        tuning.m_frictionSlip = c::kGrip;
        // The cap applies to each wheel, so a single one may carry up to four times the car's
        // weight on a hard landing.
        tuning.m_maxSuspensionForce = c::kCarMass * 9.81f * 4.f;
        raycaster = std::make_unique<Raycaster>(world, chassis.get());
        car = std::make_unique<btRaycastVehicle>(tuning, chassis.get(), raycaster.get());
        // Right is x, up is y and forward is z, matching the basis column that PhysicsStep reads
        // as forward.
        car->setCoordinateSystem(0, 1, 2);
        const float wx[4] = {-c::kWheelX, c::kWheelX, -c::kWheelX, c::kWheelX};
        // Wheels 0 and 1 are the front pair, 2 and 3 the rear. PhysicsStep steers and drives by
        // these indices, so the order must stay.
        const float wz[4] = {c::kWheelZ, c::kWheelZ, -c::kWheelZ, -c::kWheelZ};
        for (int i = 0; i < 4; ++i) {
            // The reference points into the vehicle's own array, which the next addWheel may move,
            // so it is used only within this pass.
            btWheelInfo& w =
                car->addWheel(btVector3(wx[i], 0, wz[i]), btVector3(0, -1, 0), btVector3(-1, 0, 0),
                              c::kRestLength, c::kWheelRadius, tuning, i < 2);
            w.m_rollInfluence = c::kRoll;
        }
        world.addAction(car.get());
    }

    // Every object still registered is removed while it is alive, because the world is destroyed
    // after the bodies and would otherwise follow dangling pointers. Coins already picked up have
    // left the world and are skipped.
    ~Course() {
        world.removeAction(car.get());
        world.removeRigidBody(chassis.get());
        for (auto* list : {&movers, &rotators, &gates}) {
            for (auto& k : *list) world.removeRigidBody(k.body.get());
        }
        for (auto& k : coins) {
            if (k.active) world.removeCollisionObject(k.object.get());
        }
        for (auto& o : statics) world.removeCollisionObject(o.get());
    }

    void PhysicsStep() {
        const btVector3 v = chassis->getLinearVelocity();
        const btVector3 forward = chassis->getWorldTransform().getBasis().getColumn(2);
        // Velocity projected on the forward axis gives a signed speed, negative when the car rolls
        // backwards.
        const float force = c::EngineForce(v.dot(forward));
        const float steer = c::Steering(chassis->getWorldTransform().getOrigin().x(), v.x());
        for (int i = 0; i < 4; ++i) {
            car->applyEngineForce(i >= 2 ? force : 0.f, i);
            car->setBrake(0.f, i);
            car->setSteeringValue(i < 2 ? steer : 0.f, i);
        }
        // With 0 as the substep limit Bullet makes exactly one step of the given length and keeps
        // no clock of its own; the accumulator in Frame decides how many steps run.
        world.stepSimulation(c::kFixedStep, 0, c::kFixedStep);
        ++steps;
        // Coins the car entered: one pickup each, then they leave the world.
        const int manifolds = dispatcher.getNumManifolds();
        // Coins are collected first and removed afterwards, since removing an object releases its
        // manifolds and would change the list being walked.
        std::vector<btCollisionObject*> taken;
        for (int i = 0; i < manifolds; ++i) {
            btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
            const btCollisionObject* a = m->getBody0();
            const btCollisionObject* b = m->getBody1();
            const btCollisionObject* coin = a->getUserIndex() == kCoinFlag   ? a
                                            : b->getUserIndex() == kCoinFlag ? b
                                                                             : nullptr;
            const btCollisionObject* other = coin == a ? b : a;
            if (!coin || other != chassis.get()) continue;
            for (int j = 0; j < m->getNumContacts(); ++j) {
                // A manifold can keep points that are close but still apart, with a positive
                // distance; only touching or overlapping ones count. One such point is enough.
                if (m->getContactPoint(j).getDistance() <= 0.f) {
                    taken.push_back(const_cast<btCollisionObject*>(coin));
                    break;
                }
            }
        }
        for (btCollisionObject* o : taken) {
            for (auto& k : coins) {
                // The active test keeps a coin listed twice from being counted or removed twice.
                if (k.object.get() == o && k.active) {
                    k.active = false;
                    world.removeCollisionObject(o);
                    ++pickups;
                }
            }
        }
    }

    void FrameLogic() {
        const btVector3 carAt = chassis->getWorldTransform().getOrigin();
        for (auto& k : coins) {
            if (!k.active) continue;
            if (k.position.distance(carAt) < c::kCoinMagnetDistance) {
                // Covers a fixed share of the remaining gap per frame: at a share of 0.2, a
                // distance of 5 to a standing car becomes 4, then 3.2.
                k.position += (carAt - k.position) * c::kCoinMagnetShare;
                k.object->setWorldTransform(btTransform(btQuaternion::getIdentity(), k.position));
                // Coins sleep, so the step does not refresh their bounds; without this the
                // broadphase would look for the coin at its old place.
                world.updateSingleAabb(k.object.get());
            }
        }
        for (auto& k : movers) {
            k.body->setWorldTransform(
                btTransform(btQuaternion::getIdentity(), k.base + btVector3(c::MoverOffset(time), 0, 0)));
        }
        // The course gives degrees and Bullet wants radians, so 90 becomes about 1.571. All
        // rotators share this one angle.
        const float spin = c::RotatorAngle(time) * SIMD_RADS_PER_DEG;
        for (auto& k : rotators)
            k.body->setWorldTransform(btTransform(btQuaternion(btVector3(0, 1, 0), spin), k.base));
        const float turn = c::GateAngle(time) * SIMD_RADS_PER_DEG;
        for (auto& k : gates)
            k.body->setWorldTransform(btTransform(btQuaternion(btVector3(0, 0, 1), turn), k.base));
    }

    void Frame() {
        time += c::kFrameTime;
        accumulator += c::kFrameTime;
        // Six frames of 1/60 s hold five steps of 0.02 s: the first frame runs none, the next five
        // one each. On the sixth the remainder is exactly one step, and the small margin stops
        // rounding from delaying it.
        while (accumulator + 1e-7 >= c::kFixedStep) {
            accumulator -= c::kFixedStep;
            PhysicsStep();
        }
        FrameLogic();
    }
};

void BM_StressCourseDirect(benchmark::State& state) {
    double loadMs = 0;
    for (auto _ : state) {
        // Building and destroying the course stay outside the benchmark's timing; the build is
        // clocked separately for load_ms.
        state.PauseTiming();
        const auto t0 = std::chrono::steady_clock::now();
        auto course = std::make_unique<Course>();
        loadMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        for (int f = 0; f < c::kFrames; ++f) course->Frame();
        const double us =
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
        state.PauseTiming();
        state.counters["us_per_frame"] = us / c::kFrames;
        state.counters["steps"] = static_cast<double>(course->steps);
        state.counters["pickups"] = course->pickups;
        state.counters["final_z"] = course->chassis->getWorldTransform().getOrigin().z();
        state.counters["load_ms"] = loadMs;
        course.reset();
        state.counters["peak_MiB"] = c::PeakMemoryMiB();
        state.ResumeTiming();
    }
}
// One iteration is a whole course and overwrites the counters, so the spread comes from five
// repetitions, each with a fresh Course.
BENCHMARK(BM_StressCourseDirect)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
}  // namespace td
