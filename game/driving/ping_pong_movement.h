#pragma once
// A swinging or sliding obstacle: every frame its local position or rotation on one axis follows
// s = 2 x targetValue x a - targetValue, with a = (sin(t x speed) + 1) / 2 and t the scaled time
// since start, so it runs between -targetValue and +targetValue. On an interface object (layer 5,
// decided when enabled) the position is the anchored position (axes x and y only) and the
// rotation the local z angle (axis z only); other combinations do nothing.
#include <cstdint>

#include "platform/engine.h"

namespace td {

class PingPongMovement : public Behaviour {
public:
    enum class Type : int32_t { positon = 0, rotation = 1 };
    enum class Axis : int32_t { x = 0, y = 1, z = 2 };

    static constexpr int kInterfaceLayer = 5;

    // What moves: the position (units) or the rotation (degrees).
    Type type = Type::positon;
    // The axis it moves on.
    Axis axis = Axis::x;
    // Amplitude: units for a position, degrees for a rotation.
    float targetValue = 1.f;
    // Angular rate of the swing, radians per second.
    float speed = 1.f;
    // An interface object (set when enabled from the layer).
    bool isUi = false;
    // The last value read by GetCurrentValue().
    float value = 0.f;
    // The time t counts from (seconds of scaled time): 0, the game's start, unless the hazard
    // was woken later by the player's arrival (ArrivalWake).
    float startTime = 0.f;

    void OnEnable() override;
    void Update() override;
    // The current value on the configured axis, stored in `value`; `value` unchanged for a
    // combination the movement ignores.
    float GetCurrentValue();

    // s at the game time `t` (t counted from startTime).
    float Offset(float t) const;
};

}  // namespace td
