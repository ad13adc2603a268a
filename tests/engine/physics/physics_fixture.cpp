/*
 * Records what each listening behaviour hears so that a test can look it up after the run: the
 * trigger and collision callbacks pass through Note into a shared PhysicsLog, which Count and
 * First search in order of arrival.
 */
#include "tests/engine/physics/physics_fixture.h"

namespace td::test {

int PhysicsLog::Count(const std::string& listener, const std::string& kind) const {
    int n = 0;
    for (const auto& e : events) n += (e.listener == listener && e.kind == kind) ? 1 : 0;
    return n;
}

const PhysicsEvent& PhysicsLog::First(const std::string& listener, const std::string& kind) const {
    for (const auto& e : events) {
        if (e.listener == listener && e.kind == kind) return e;
    }
    ADD_FAILURE() << listener << " heard no " << kind;
    // Static, so the returned reference stays valid after the call.
    static const PhysicsEvent none{};
    return none;
}

void PhysicsListener::OnCollisionEnter(const Collision& c) {
    Note("CollisionEnter", c.gameObject, c.relativeVelocity);
}

void PhysicsListener::OnCollisionStay(const Collision& c) {
    Note("CollisionStay", c.gameObject, c.relativeVelocity);
}

void PhysicsListener::OnCollisionExit(const Collision& c) {
    Note("CollisionExit", c.gameObject, c.relativeVelocity);
}

void PhysicsListener::Note(const std::string& kind, GameObject* other, Vector3 v) {
    if (log)
        log->events.push_back(
            {gameObject()->name, kind, other ? other->name : "?", v, World::Current().time.fixedStepCount});
    // Runs after the event is logged, so a reaction that destroys an object cannot lose the
    // record.
    if (react) react(kind, other);
}

}  // namespace td::test
