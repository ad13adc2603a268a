#pragma once
// Lays the active children of a list's content out in a row, in sibling order, and sizes the
// content to hold them: the shop's lists reorder their entries by moving them between parents
// and siblings, and the row follows without anyone placing them.
#include "platform/engine.h"

namespace td {

class VehicleListLayout : public Behaviour {
public:
    float itemWidth = 200.f;  // canvas units
    float spacing = 20.f;
    float padding = 20.f;

    void LateUpdate() override;
};

}  // namespace td
