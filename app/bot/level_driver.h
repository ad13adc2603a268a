#pragma once
// Drives one level as a player's finger would: it holds the steering control to drive, drags
// sideways to steer along the level's driving line, and lifts the finger to brake: to keep to a
// safe speed, and before a closed gate, a raised spike strip or a moving obstacle that would be
// in the way, where it waits until the way is clear.
#include <vector>

#include "app/bot/hazard_forecast.h"
#include "content/levels/level_data.h"
#include "platform/engine.h"
#include "platform/math.h"

namespace td {
class VehicleController;
class SteeringWheel;
}  // namespace td

namespace td::bot {

class LevelDriver {
public:
    // `level` is the placed level's data; `car` the active car; `control` the steering control.
    LevelDriver(content::LevelData level, GameObject* levelRoot, VehicleController* car, GameObject* control);

    // Decides this frame's touch: press, drag or lift. Call once before each frame.
    void Step();
    // Lifts the finger if it is down.
    void Lift();
    // Drives the line at full throttle: the finger steers and never lifts, whatever is ahead.
    void SetNeverLift(bool neverLift) { neverLift_ = neverLift; }

    float progress() const { return along_; }

private:
    struct Wait {
        int hazard = 0;
        float stopAt = 0.f;    // arc length of the waiting point
        float hazardAt = 0.f;  // arc length where the line passes the hazard
        Ref<GameObject> object;
        bool committed = false;  // the car has set off past the waiting point with the way clear
    };

    float TargetSpeed(float speed);
    bool WayClear(const Wait& wait, float speed) const;
    // Where the car must stop for this hazard now (an arc length), or -1 when it may go on.
    float StopFor(Wait& wait, float speed) const;
    Vector3 PointAt(float s) const;
    Vector3 TangentAt(float s) const;
    float Project(Vector3 p);
    static Vector3 Flat3(Vector3 v);

    content::LevelData level_;
    std::vector<float> arc_;  // arc length at each line point
    std::vector<Wait> waits_;
    Ref<VehicleController> car_;
    Ref<GameObject> control_;
    Ref<SteeringWheel> wheel_;
    float along_ = 0.f;
    int segment_ = 0;
    float carLength_ = 4.5f, carWidth_ = 1.9f;
    mutable std::vector<Circle> footprint_;  // WayClear's, its room kept
    bool down_ = false;
    bool neverLift_ = false;
    bool trace_ = false;  // TAPDRIVE_BOT_TRACE set: a line of the car's state twice a second
    int traceFrame_ = 0;
    Vector2 pressAt_;
};

}  // namespace td::bot
