#pragma once
// How a struck obstacle reacts when the car control counts a hit against it (Interact()):
// - an object named exactly "CarStopperChild" (a car stopper) blinks red on its second material:
//   eight flashes in about 3 s of real time, ending in its own colour;
// - an object tagged "ParkedCar" sounds its alarm once and blinks its brake lights, and blinks
//   its headlights (when it has them) on every hit. The alarm and brake-light blink do not start
//   again while `isLight` is set, that is for 4.8 s after they last started.
// Light blink (scaled time): on 0.4 s, off 0.2, on 0.2, off 0.2, on 0.2, off 0.2, on 0.4, off;
// 3 s later `isLight` is cleared.
#include "platform/audio.h"
#include "platform/engine.h"

namespace td {

class CarOnHit : public Behaviour {
public:
    static constexpr const char* kStopperName = "CarStopperChild";
    static constexpr const char* kParkedCarTag = "ParkedCar";

    // The running stopper blink.
    SequenceHandle interact;
    // The alarm, played once on this object's audio source.
    AudioClipRef hitAlarm;
    // The brake lights blinked with the alarm.
    Ref<GameObject> breakLights;
    // The headlights blinked on every hit; may be empty.
    Ref<GameObject> headLights;
    // The alarm and brake-light blink are running.
    bool isLight = false;

    void Interact();

    Sequence LightBlink(Ref<GameObject> lights);
    Sequence StopperBlink();

private:
    // The stopper's own colour, taken at its first blink: a blink started during another would
    // otherwise take a half-red colour for its own and end on it. Per copy.
    struct Live {
        Live() = default;
        Live(const Live&) {}
        Live& operator=(const Live&) { return *this; }
        bool remembered = false;
        Color own;
    } live_;
};

}  // namespace td
