#pragma once
// Sits on a grading text; every grading animation ends with an event calling Destroy(), which
// removes the object it sits on. Bind it in the animator's event table under "Destroy".
#include "platform/engine.h"

namespace td {

class TextAnimationEvents : public Behaviour {
public:
    // Destroys this component's object (at the end of the frame).
    void Destroy();
};

}  // namespace td
