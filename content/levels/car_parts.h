#pragma once
// The parts a player car changes in the garage: its wheel sets (every set's wheel model under
// each of the four wheel transforms) and its spoilers (one object per slot on the tail).
#include <memory>
#include <vector>

#include "content/levels/car_models.h"

namespace td::content {

// Where spoilers sit: the height of the surface they stand on, its rear edge along the car and
// the width they may span.
struct SpoilerMount {
    float y = 1.f, z = -2.f, width = 1.6f;
};

// Hangs one model per wheel set under each of `wheels` (front left, front right, rear left,
// rear right): outer faces out, set 0 active. `looks` empty: one plain set.
std::vector<std::vector<GameObject*>> BuildWheelSets(const std::vector<WheelSetLook>& looks, float radius,
                                                     const std::vector<GameObject*>& wheels);

// One object per spoiler look under `parent` (named "Spoiler" + slot), only slot 0 active.
std::vector<GameObject*> BuildSpoilers(const std::vector<SpoilerLook>& looks, const SpoilerMount& mount,
                                       const std::shared_ptr<Material>& bodyMaterial, Transform* parent);

}  // namespace td::content
