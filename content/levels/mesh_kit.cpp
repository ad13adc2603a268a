#include "content/levels/mesh_kit.h"

namespace td::content {

std::shared_ptr<Material> Paint(Color color, float gloss, Color emission) {
    auto m = std::make_shared<Material>();
    m->SetColor(color);
    m->SetFloat("_Glossiness", gloss);
    if (emission != Color::black()) {
        m->SetColor("_EmissionColor", emission);
        m->EnableKeyword("_EMISSION");
    }
    return m;
}

Color Hex(const char* html) {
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
    return AddMesh(parent, name, Mesh::Primitive(PrimitiveType::Cube, size), std::move(material), localPosition, yaw);
}

GameObject* AddCylinder(Transform* parent, const std::string& name, Vector3 localPosition, Vector3 size,
                        std::shared_ptr<Material> material) {
    return AddMesh(parent, name, Mesh::Primitive(PrimitiveType::Cylinder, size), std::move(material), localPosition);
}

Mesh::Part Part(PrimitiveType kind, Vector3 center, Vector3 size, Vector3 eulerDeg) {
    return Mesh::Part{kind, center, size, Quaternion::Euler(eulerDeg)};
}

}  // namespace td::content
