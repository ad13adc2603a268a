/*
 * Turns colours, sizes and placements into materials and drawable objects. Boxes and cylinders
 * both go through AddMesh, which puts a mesh filter and a renderer on a new object and adds no
 * collider. A primitive's size goes into its mesh and the object's scale is left alone, so
 * children can be placed in plain units. Part and RoundedBoxParts create no objects, only pieces
 * for a composite mesh.
 */
#include "content/levels/mesh_kit.h"

#include <algorithm>

namespace td::content {

std::shared_ptr<Material> Paint(Color color, float gloss, Color emission) {
    auto m = std::make_shared<Material>();
    m->SetColor(color);
    m->SetFloat("_Glossiness", gloss);
    // Black means no glow, so the emission keyword is switched on only for materials that need it.
    if (emission != Color::black()) {
        m->SetColor("_EmissionColor", emission);
        m->EnableKeyword("_EMISSION");
    }
    return m;
}

Color Hex(const char* html) {
    // Set before the parse, whose result is ignored: this grey is what a malformed text leaves.
    Color c = Color::gray();
    Color::TryParseHtml(html, c);
    return c;
}

GameObject* AddMesh(Transform* parent, const std::string& name, std::shared_ptr<Mesh> mesh,
                    std::shared_ptr<Material> material, Vector3 localPosition, float yaw) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform()->SetLocalPosition(localPosition);
    if (yaw != 0.f) go->transform()->SetLocalEulerAngles({0, yaw, 0});
    go->AddComponent<MeshFilter>()->mesh = std::move(mesh);
    go->AddComponent<MeshRenderer>()->SetSharedMaterial(std::move(material));
    return go;
}

GameObject* AddBox(Transform* parent, const std::string& name, Vector3 localPosition, Vector3 size,
                   std::shared_ptr<Material> material, float yaw) {
    return AddMesh(parent, name, Mesh::Primitive(PrimitiveType::Cube, size), std::move(material),
                   localPosition, yaw);
}

GameObject* AddCylinder(Transform* parent, const std::string& name, Vector3 localPosition, Vector3 size,
                        std::shared_ptr<Material> material) {
    return AddMesh(parent, name, Mesh::Primitive(PrimitiveType::Cylinder, size), std::move(material),
                   localPosition);
}

Mesh::Part Part(PrimitiveType kind, Vector3 center, Vector3 size, Vector3 eulerDeg) {
    return Mesh::Part{kind, center, size, Quaternion::Euler(eulerDeg)};
}

std::vector<Mesh::Part> RoundedBoxParts(Vector3 center, Vector3 size, float radius) {
    // A larger radius would turn the boxes' reduced sides negative. For size {2, 1, 4}, 0.8
    // becomes 0.5; 0.1 stays and gives boxes {2, 0.8, 3.8}, {1.8, 1, 3.8} and {1.8, 0.8, 4}.
    const float r = std::clamp(radius, 0.f, std::min({size.x, size.y, size.z}) * 0.5f);
    const float d = 2.f * r;
    std::vector<Mesh::Part> parts = {
        Part(PrimitiveType::Cube, center, {size.x, size.y - d, size.z - d}),
        Part(PrimitiveType::Cube, center, {size.x - d, size.y, size.z - d}),
        Part(PrimitiveType::Cube, center, {size.x - d, size.y - d, size.z}),
    };
    if (r <= 0.f) return parts;
    // The capsule axes lie r inside the faces, so their sides just touch them: for a height of 1
    // and r 0.1, hy is 0.4 and 0.4 + 0.1 meets the face at 0.5.
    const float hx = size.x / 2.f - r, hy = size.y / 2.f - r, hz = size.z / 2.f - r;
    for (float a : {-1.f, 1.f}) {
        for (float b : {-1.f, 1.f}) {
            // A capsule stands on y; turned about z it lies along x, turned about x along z.
            parts.push_back(Part(PrimitiveType::Capsule, center + Vector3{0, a * hy, b * hz}, {d, size.x, d},
                                 {0, 0, 90}));
            parts.push_back(
                Part(PrimitiveType::Capsule, center + Vector3{a * hx, 0, b * hz}, {d, size.y, d}));
            parts.push_back(Part(PrimitiveType::Capsule, center + Vector3{a * hx, b * hy, 0}, {d, size.z, d},
                                 {90, 0, 0}));
        }
    }
    return parts;
}

}  // namespace td::content
