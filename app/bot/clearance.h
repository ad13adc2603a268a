#pragma once
// How close the car came to the course's hazards: the least distance, on the ground plane,
// between the car's footprint and any solid part of a hazard that stands in its way (parked
// cars, stoppers, barriers, cones, a gate's arm and post, raised spikes, moving obstacles and
// fatal zones). Speed breakers, which are driven over, and the waiting volumes in front of
// gates do not count; parts above the car's roof or below the road do not either.
#include <cstdint>
#include <vector>

#include "platform/engine.h"
#include "platform/physics.h"

namespace td::bot {

class ClearanceWatch {
public:
    // `levelRoot` is the placed level, `car` the active car's object.
    ClearanceWatch(GameObject* levelRoot, GameObject* car);

    // Measures this frame's clearance and keeps the least one seen.
    void Measure();
    // The least clearance measured so far, in metres (0 or less: the car touched a hazard);
    // a large number when no hazard was ever within reach.
    float least() const { return least_; }

    // The clearance now between the car's footprint and the hazard under `hazard`; parts that
    // cannot come closer than `skipBeyond` are not measured (the result is then at least that).
    static float Clearance(const GameObject* hazard, const GameObject* car, float skipBeyond = 1e9f);

private:
    // A hazard and its colliders, listed again only when the World's hierarchy or what is switched
    // on in it changed since (their flags and poses are read at each measure).
    struct Hazard {
        Ref<GameObject> object;
        std::vector<BoxCollider*> boxes;
        std::vector<SphereCollider*> spheres;
        uint64_t hierarchyVersion = ~uint64_t{0}, activationVersion = ~uint64_t{0};
    };
    std::vector<Hazard> hazards_;
    Ref<GameObject> car_;
    float least_ = 1e9f;
};

}  // namespace td::bot
