#pragma once
// A card or a word that pops in each time it is shown: it grows from `fromScale` to its own size
// with a small overshoot, after `delay` seconds. Its layout is untouched, so taps and checks see
// it where it stands once the pop is over.
#include "platform/engine.h"

namespace td {

class PopIn : public Behaviour {
public:
    float fromScale = 0.6f;
    float seconds = 0.35f;
    float delay = 0.f;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace td
