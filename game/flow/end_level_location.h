#pragma once
// The end marker of a level. Before its first frame it reports its world position through the
// static event OnSendEndLevelLocation (only when someone listens); the gameplay controller
// subscribes while enabled and measures the progress towards it.
#include "platform/engine.h"
#include "platform/events.h"
#include "platform/math.h"

namespace td {

// Listeners take the marker's world position, `pEndLevelPosition`.
using EndLevelLocationEvents = Event<Vector3>;

class EndLevelLocation : public Behaviour {
public:
    static inline EndLevelLocationEvents OnSendEndLevelLocation;

    void Start() override;
};

}  // namespace td
