#pragma once
// Small helpers the course, scenery and car builders share: painted materials and objects made of
// primitive or composite meshes.
#include <memory>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/rendering.h"

namespace td::content {

// A lit material of one colour; `gloss` 0..1, `emission` for lamps and lights.
std::shared_ptr<Material> Paint(Color color, float gloss = 0.3f, Color emission = Color::black());

// "#RRGGBB" to a colour (grey for a malformed text; the data is checked where it is read).
Color Hex(const char* html);

// The colour with its red, green and blue scaled (alpha kept).
inline Color Scaled(Color c, float f) {
    return {c.r * f, c.g * f, c.b * f, c.a};
}

// An object under `parent` drawing `mesh` with one material, at a local position and yaw.
GameObject* AddMesh(Transform* parent, const std::string& name, std::shared_ptr<Mesh> mesh,
                    std::shared_ptr<Material> material, Vector3 localPosition = {}, float yaw = 0.f);
// A box of full size `size` centred at `localPosition`.
GameObject* AddBox(Transform* parent, const std::string& name, Vector3 localPosition, Vector3 size,
                   std::shared_ptr<Material> material, float yaw = 0.f);
// A cylinder standing on y, `size` full extents.
GameObject* AddCylinder(Transform* parent, const std::string& name, Vector3 localPosition, Vector3 size,
                        std::shared_ptr<Material> material);

// A composite part.
Mesh::Part Part(PrimitiveType kind, Vector3 center, Vector3 size, Vector3 eulerDeg = {});

// The parts of a box of full size `size` centred at `center` whose twelve edges are rounded with
// `radius` (clamped to half the smallest side): three crossed boxes and a capsule along each edge.
std::vector<Mesh::Part> RoundedBoxParts(Vector3 center, Vector3 size, float radius);

}  // namespace td::content
