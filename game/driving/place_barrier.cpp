/*
 * Matches renderers by mesh name and moves pool objects to where they stand. GetRenderers() must
 * run before PlaceCones(), which walks the stored list; the placeholders themselves are neither
 * moved nor removed.
 */
#include "game/driving/place_barrier.h"

#include <string>

namespace td {

namespace {

std::vector<Ref<Renderer>> Collect(const GameObject* root) {
    std::vector<Ref<Renderer>> out;
    for (Renderer* r : root->GetComponentsInChildren<Renderer>(true)) out.emplace_back(r);
    return out;
}

bool MeshNamed(const Renderer* r, const char* name) {
    const auto mesh = r->RenderMesh();
    return mesh && mesh->name == name;
}

// Moves the pool's first child in place of the placeholder; false when the pool is empty.
bool TakeFromPool(Transform* pool, const Renderer* placeholder, bool withRotation) {
    if (!pool || pool->childCount() == 0) return false;
    Transform* spare = pool->GetChild(0);
    Transform* at = placeholder->transform();
    // Reparenting takes the spare out of the pool, so the next call finds another one at index 0:
    // two spares serve two placeholders and a third gets false. The world position is set
    // afterwards, so it holds under the new parent.
    spare->SetParent(at->parent());
    spare->SetPosition(at->position());
    if (withRotation) spare->SetRotation(at->rotation());
    return true;
}

}  // namespace

void PlaceBarrier::GetRenderers() {
    barier = Collect(gameObject());
}

void PlaceBarrier::PlaceCones() {
    for (const Ref<Renderer>& r : barier) {
        if (r && MeshNamed(r, kMeshName)) TakeFromPool(barierType1, r, true);
    }
}

void PlaceCone::GetRenderers() {
    cone = Collect(gameObject());
}

void PlaceCone::PlaceCones() {
    for (const Ref<Renderer>& r : cone) {
        if (!r) continue;
        if (MeshNamed(r, kMeshName))
            TakeFromPool(coneType1, r, false);
        else if (MeshNamed(r, kMeshName2))
            TakeFromPool(coneType2, r, false);
    }
}

}  // namespace td
