#pragma once
// What the garage hub needs of a customisation catalogue (colours, wheel sets, spoilers, steering
// wheels): re-select the item in use (which re-applies it to the car or the menu after a
// preview), and the hub's unlock-all test switch. Each catalogue panel derives from this; the hub
// holds one reference per catalogue and calls nothing else on them.
#include "platform/engine.h"

namespace td {

class GaragePanel : public Behaviour {
public:
    // UpdateX_OnClick(current_InUse).
    virtual void SelectInUse() = 0;
    // The test switch: every item of the panel owned (for the car in use, where ownership is per car).
    virtual void UnlockAll_Test() = 0;
};

}  // namespace td
