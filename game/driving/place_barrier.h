#pragma once
// Authoring tools: swap placeholder meshes for real barrier and cone objects while a level is
// made. GetRenderers() collects every renderer under the tool's object (itself included);
// PlaceCones() puts one spare object from a pool (the first child of a pool transform) in place
// of each placeholder whose mesh has the pool's name: barriers take position and rotation, cones
// position only. Each placement takes the pool's next child; an empty pool places nothing more.
// Nothing in the running game calls them.
#include <vector>

#include "platform/engine.h"
#include "platform/rendering.h"

namespace td {

class PlaceBarrier : public Behaviour {
public:
    static constexpr const char* kMeshName = "barier";

    // The collected renderers.
    std::vector<Ref<Renderer>> barier;
    // Holds the spare barrier objects.
    Ref<Transform> barierType1;

    void GetRenderers();
    void PlaceCones();
};

class PlaceCone : public Behaviour {
public:
    static constexpr const char* kMeshName = "cone";
    static constexpr const char* kMeshName2 = "cone2";

    // The collected renderers.
    std::vector<Ref<Renderer>> cone;
    // Hold the spare cones of the two kinds ("cone" and "cone2" placeholders).
    Ref<Transform> coneType1;
    Ref<Transform> coneType2;

    void GetRenderers();
    void PlaceCones();
};

}  // namespace td
