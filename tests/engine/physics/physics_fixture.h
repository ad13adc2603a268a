#pragma once
// Small physics scenes for the tests: a ground, boxes, spheres, and a behaviour that records
// every trigger and collision callback it hears.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/world.h"
#include "platform/physics.h"

namespace td::test {

struct PhysicsEvent {
    std::string listener;  // object whose behaviour heard it
    std::string kind;      // "TriggerEnter", "CollisionStay", ...
    std::string other;     // the other collider's object
    Vector3 relativeVelocity;
    int64_t step = 0;
};

struct PhysicsLog {
    std::vector<PhysicsEvent> events;
    int Count(const std::string& listener, const std::string& kind) const;
    // The first event of `kind` heard by `listener`. A missing one fails the test and reads as an
    // empty event, so the checks after it fail too instead of crashing the test program.
    const PhysicsEvent& First(const std::string& listener, const std::string& kind) const;
};

class PhysicsListener : public Behaviour {
public:
    PhysicsLog* log = nullptr;
    std::function<void(const std::string& kind, GameObject* other)> react;

    void OnTriggerEnter(Collider& c) override { Note("TriggerEnter", c.gameObject(), {}); }
    void OnTriggerStay(Collider& c) override { Note("TriggerStay", c.gameObject(), {}); }
    void OnTriggerExit(Collider& c) override { Note("TriggerExit", c.gameObject(), {}); }
    void OnCollisionEnter(const Collision& c) override;
    void OnCollisionStay(const Collision& c) override;
    void OnCollisionExit(const Collision& c) override;

private:
    void Note(const std::string& kind, GameObject* other, Vector3 v);
};

inline GameObject* MakeStaticBox(const std::string& name, Vector3 position, Vector3 size) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetPosition(position);
    go->AddComponent<BoxCollider>()->size = size;
    return go;
}

// The ground: a 200 x 1 x 200 box whose top is at y = 0.
inline GameObject* MakeGround() {
    return MakeStaticBox("Ground", {0, -0.5f, 0}, {200, 1, 200});
}

inline Rigidbody* MakeDynamicBox(const std::string& name, Vector3 position, Vector3 size = Vector3::one(),
                                 float mass = 1.f) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetPosition(position);
    go->AddComponent<BoxCollider>()->size = size;
    auto* rb = go->AddComponent<Rigidbody>();
    rb->mass = mass;
    return rb;
}

inline PhysicsListener* Listen(GameObject* go, PhysicsLog& log) {
    auto* l = go->AddComponent<PhysicsListener>();
    l->log = &log;
    return l;
}

}  // namespace td::test
