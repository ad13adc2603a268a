// The raycast vehicles behind VehicleController: one chassis body, four suspension rays.
// The driving rules themselves (engine ramp, top speed, brakes, steering, the hold at rest) are
// the engine's (engine/vehicle/vehicle_drive.cpp); this file hands them to Bullet and back.
#include <algorithm>
#include <cmath>

#include "backends/bullet/bullet_world_state.h"
#include "platform/log.h"

namespace td {

using namespace bullet;

namespace {
constexpr float kGravity = 9.81f;

// Suspension force limit per wheel: generous, so landings never bottom out through the limit.
float MaxSuspensionForce(float mass) {
    return mass * kGravity * 4.f;
}

void Tune(btWheelInfo& wheel, const VehicleController& v, float mass) {
    wheel.m_suspensionStiffness = v.suspensionStiffness;
    wheel.m_wheelsDampingCompression = v.suspensionCompressionDamping;
    wheel.m_wheelsDampingRelaxation = v.suspensionRelaxationDamping;
    wheel.m_frictionSlip = v.tyreGrip;
    wheel.m_rollInfluence = v.rollInfluence;
    wheel.m_maxSuspensionTravelCm = v.maxSuspensionTravel * 100.f;
    wheel.m_maxSuspensionForce = MaxSuspensionForce(mass);
}
}  // namespace

void* WheelRaycaster::castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) {
    struct Callback : btCollisionWorld::ClosestRayResultCallback {
        Callback(const btVector3& f, const btVector3& t, const btCollisionObject* self)
            : ClosestRayResultCallback(f, t), self_(self) {}
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            if (o == self_ || (o->getUserIndex3() & kTrigger)) return false;
            // Parts of the car itself (its triggers included) are never ground.
            if (self_->getUserIndex2() >= 0 && o->getUserIndex2() == self_->getUserIndex2()) return false;
            return ClosestRayResultCallback::needsCollision(proxy);
        }
        const btCollisionObject* self_;
    } cb(from, to, chassis_);
    world_.rayTest(from, to, cb);
    if (!cb.hasHit()) return nullptr;
    result.m_hitPointInWorld = cb.m_hitPointWorld;
    result.m_hitNormalInWorld = cb.m_hitNormalWorld.normalized();
    result.m_distFraction = cb.m_closestHitFraction;
    return const_cast<btCollisionObject*>(cb.m_collisionObject);
}

void BulletPhysicsWorld::AddVehicle(VehicleController& v) {
    if (v.physics.id >= 0) return;
    Impl& w = *impl_;
    size_t slot = 0;
    while (slot < w.vehicles.size() && w.vehicles[slot].vehicle) ++slot;
    if (slot == w.vehicles.size()) w.vehicles.emplace_back();
    VehicleSlot& s = w.vehicles[slot];
    s = VehicleSlot{};
    s.ref = &v;
    s.vehicle = &v;
    v.physics.id = static_cast<int>(slot);
    // The chassis never sleeps while it is a car.
    if (Rigidbody* rb = v.GetComponent<Rigidbody>(); rb && rb->physics.id >= 0) {
        w.bodies[static_cast<size_t>(rb->physics.id)].needsRebuild = true;
        w.bodiesDirty = true;
    }
}

void BulletPhysicsWorld::RemoveVehicle(VehicleController& v) {
    const int slot = v.physics.id;
    if (slot < 0) return;
    Impl& w = *impl_;
    w.RemoveVehicleObjects(w.vehicles[static_cast<size_t>(slot)]);
    w.vehicles[static_cast<size_t>(slot)] = VehicleSlot{};
    v.physics.id = -1;
}

void BulletPhysicsWorld::Impl::RemoveVehicleObjects(VehicleSlot& v) {
    if (v.raycast) world.removeAction(v.raycast.get());
    v.raycast.reset();
    v.raycaster.reset();
    v.builtOn = nullptr;
}

void BulletPhysicsWorld::Impl::DriveVehicles(float dt) {
    for (VehicleSlot& s : vehicles) {
        VehicleController* v = s.vehicle;
        if (!v || s.failed) continue;
        const Rigidbody* rb = v->GetComponent<Rigidbody>();
        if (!rb || rb->physics.id < 0 || rb->isKinematic) {
            if (s.raycast) RemoveVehicleObjects(s);
            continue;
        }
        BodySlot& b = bodies[static_cast<size_t>(rb->physics.id)];
        if (!b.body || !b.inWorld) continue;
        btRigidBody* chassis = b.body.get();
        if (!s.raycast || s.builtOn != chassis) {
            RemoveVehicleObjects(s);
            if (!ReadWheelAnchors(*v)) {
                s.failed = true;
                continue;
            }
            btRaycastVehicle::btVehicleTuning tuning;
            tuning.m_suspensionStiffness = v->suspensionStiffness;
            tuning.m_suspensionCompression = v->suspensionCompressionDamping;
            tuning.m_suspensionDamping = v->suspensionRelaxationDamping;
            tuning.m_maxSuspensionTravelCm = v->maxSuspensionTravel * 100.f;
            tuning.m_frictionSlip = v->tyreGrip;
            tuning.m_maxSuspensionForce = MaxSuspensionForce(rb->mass);
            s.raycaster = std::make_unique<WheelRaycaster>(world, chassis);
            s.raycast = std::make_unique<btRaycastVehicle>(tuning, chassis, s.raycaster.get());
            s.raycast->setCoordinateSystem(0, 1, 2);
            for (int i = 0; i < kWheelCount; ++i) {
                // The wheel hangs from its anchor raised by the rest length, in the body's frame.
                const Vector3 connection =
                    v->state.wheelAnchor[i] + Vector3{0.f, v->suspensionRestLength, 0.f} - rb->centerOfMass;
                btWheelInfo& wheel =
                    s.raycast->addWheel(ToBt(connection), btVector3(0, -1, 0), btVector3(-1, 0, 0),
                                        v->suspensionRestLength, v->wheelRadius, tuning, IsFrontWheel(i));
                Tune(wheel, *v, rb->mass);
            }
            world.addAction(s.raycast.get());
            chassis->forceActivationState(DISABLE_DEACTIVATION);
            s.builtOn = chassis;
            s.body = rb->physics.id;
        }
        btRaycastVehicle& car = *s.raycast;
        VehicleMotion motion;
        const btVector3 velocity = chassis->getLinearVelocity();
        const btVector3 forward = chassis->getWorldTransform().getBasis().getColumn(2);
        motion.forwardSpeed = velocity.dot(forward);
        // Along the ground only: at rest the suspension's impulse leaves about g * dt upwards in
        // the velocity after every step, though the car does not move.
        const btVector3 up = chassis->getWorldTransform().getBasis().getColumn(1);
        motion.speed = (velocity - up * velocity.dot(up)).length();
        motion.angularSpeed = chassis->getAngularVelocity().length();
        motion.mass = rb->mass;
        for (int i = 0; i < car.getNumWheels(); ++i)
            motion.wheelsOnGround += car.getWheelInfo(i).m_raycastInfo.m_isInContact ? 1 : 0;
        const VehicleCommands cmd = DriveVehicle(*v, motion, dt);
        for (int i = 0; i < car.getNumWheels(); ++i) {
            Tune(car.getWheelInfo(i), *v, rb->mass);
            car.applyEngineForce(cmd.wheel[i].engineForce, i);
            car.setBrake(cmd.wheel[i].brakeForce * dt, i);  // Bullet's brake is an impulse per step
            car.setSteeringValue(cmd.wheel[i].steerRadians, i);
        }
        s.restSteps = cmd.holdStill ? s.restSteps + 1 : 0;
        if (!cmd.holdStill) s.pinned = false;
        if (cmd.holdStill) {
            // Still along the ground and in heading; the suspension settles height, pitch and roll.
            const btVector3 lin = chassis->getLinearVelocity();
            const btVector3 ang = chassis->getAngularVelocity();
            chassis->setLinearVelocity(up * lin.dot(up));
            chassis->setAngularVelocity(ang - up * ang.dot(up));
        }
        if (cmd.downforce > 0.f) {
            chassis->applyCentralForce(-chassis->getWorldTransform().getBasis().getColumn(1) * cmd.downforce);
        }
    }
}

// A car held at rest for half a second is settled: from then on it keeps its pose exactly, so
// the raycast vehicle's small friction and suspension impulses cannot make it shake. Anything
// that moves it along the ground (a hit, a push) ends that at once.
void BulletPhysicsWorld::Impl::PinVehicles() {
    constexpr int kSettleSteps = 25;
    for (VehicleSlot& s : vehicles) {
        if (!s.vehicle || !s.raycast || !s.builtOn) continue;
        auto* chassis = const_cast<btRigidBody*>(s.builtOn);
        // Placed by the game (its transform, MovePosition): it lets go and settles anew there.
        if (s.body >= 0 && bodies[static_cast<size_t>(s.body)].teleported) {
            s.pinned = false;
            s.restSteps = 0;
            s.lastHeight = chassis->getWorldTransform().getOrigin().y();
            continue;
        }
        const float height = chassis->getWorldTransform().getOrigin().y();
        const bool still = std::fabs(height - s.lastHeight) < 2e-4f;
        s.lastHeight = height;
        if (s.restSteps < kSettleSteps || (!s.pinned && !still)) continue;
        const btVector3 up = chassis->getWorldTransform().getBasis().getColumn(1);
        const btVector3 v = chassis->getLinearVelocity();
        if ((v - up * v.dot(up)).length() > s.vehicle->restSpeed) {
            s.pinned = false;
            s.restSteps = 0;
            continue;
        }
        if (!s.pinned) {
            s.pinned = true;
            s.pin = chassis->getWorldTransform();
        }
        chassis->setWorldTransform(s.pin);
        chassis->setInterpolationWorldTransform(s.pin);
        chassis->setLinearVelocity(btVector3(0, 0, 0));
        chassis->setAngularVelocity(btVector3(0, 0, 0));
    }
}

void BulletPhysicsWorld::Impl::PlaceVehicles() {
    for (VehicleSlot& s : vehicles) {
        VehicleController* v = s.vehicle;
        if (!v || !s.raycast || !s.builtOn) continue;
        const btRaycastVehicle& car = *s.raycast;
        WheelPose poses[kWheelCount];
        for (int i = 0; i < kWheelCount && i < car.getNumWheels(); ++i) {
            const btWheelInfo& wheel = car.getWheelInfo(i);
            poses[i].suspensionLength = wheel.m_raycastInfo.m_suspensionLength;
            poses[i].spinRadians = wheel.m_rotation;
            poses[i].steerRadians = wheel.m_steering;
        }
        PlaceWheelModels(*v, poses);
        const btVector3 forward = s.builtOn->getWorldTransform().getBasis().getColumn(2);
        v->speed = s.builtOn->getLinearVelocity().dot(forward) * 3.6f;
        int onGround = 0;
        for (int i = 0; i < car.getNumWheels(); ++i)
            onGround += car.getWheelInfo(i).m_raycastInfo.m_isInContact ? 1 : 0;
        v->state.wheelsOnGround = onGround;
    }
}

}  // namespace td
