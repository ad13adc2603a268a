#pragma once
// The active car heard: its engine (a loop whose pitch climbs with the speed and whose level
// rises with the throttle), its tyres squealing in hard turns at speed and under hard braking,
// and the brakes biting when the finger lifts at speed. Silent while the engine is off and while
// no level runs.
#include "platform/audio.h"
#include "platform/engine.h"

namespace td {

class CarSound : public Behaviour {
public:
    Ref<AudioSource> engine;   // looping "engine"
    Ref<AudioSource> squeal;   // looping "tyreSqueal"
    Ref<AudioSource> effects;  // the brake one-shot
    AudioClipRef brakeClip;

    float idlePitch = 0.75f, topPitch = 2.1f;  // the engine's pitch at rest and at top speed
    float idleVolume = 0.07f, throttleVolume = 0.11f;
    float squealVolume = 0.5f;
    float brakeVolume = 0.8f;
    float brakeFromKmh = 15.f;  // the brakes are heard above this speed

    void Update() override;

private:
    bool braking_ = false;
    float squealLevel_ = 0.f;
    void Keep(AudioSource* source, float volume, float pitch);
};

}  // namespace td
