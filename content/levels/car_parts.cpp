/*
 * Builds the objects for the parts of a car that can be swapped. BuildWheelSets makes one mesh per
 * look with WheelMesh and hangs a model of it under each wheel, while BuildSpoilers places the
 * parts from SpoilerParts at the mount. All choices are built up front and just the first is left
 * active, so a swap means switching objects, not building them. The position in the returned lists
 * is the slot number, so no slot may be skipped.
 */
#include "content/levels/car_parts.h"

#include <string>

#include "content/levels/mesh_kit.h"

namespace td::content {

namespace {

constexpr float kTyreWidth = 0.26f;

// A wheel lying on its axle (x), its outer face at +x: the tyre, the rim and the spokes or the
// closed disc with its hub cap. Parts in the order of the materials tyre, rim, spoke.
std::shared_ptr<Mesh> WheelMesh(const WheelSetLook& look, float radius) {
    const float rimR = radius * look.rimSize;
    // The rim is 0.268 wide and shifted 0.002 outwards, so its outer end lies at 0.136, the same
    // as `face` and 0.006 beyond the tyre's side at 0.13. Without that step the two flat ends
    // would share a plane and flicker.
    const float face = kTyreWidth / 2.f + 0.006f;
    std::vector<Mesh::Part> parts = {
        Part(PrimitiveType::Cylinder, {}, {2 * radius, kTyreWidth, 2 * radius}, {0, 0, 90}),
        Part(PrimitiveType::Cylinder, {0.002f, 0, 0}, {2 * rimR, kTyreWidth + 0.008f, 2 * rimR}, {0, 0, 90}),
    };
    if (look.spokes == 0) {
        // A closed steel disc: a raised ring and a hub cap.
        parts.push_back(
            Part(PrimitiveType::Cylinder, {face, 0, 0}, {1.5f * rimR, 0.012f, 1.5f * rimR}, {0, 0, 90}));
    } else {
        // Spokes get narrower as their number grows, so gaps remain between them. A wheel of
        // radius 0.35 with rimSize 0.62 has rimR 0.217, and five spokes are then 0.3 * 0.217,
        // about 0.065 wide.
        const float width = rimR * (look.spokes <= 4 ? 0.42f : look.spokes <= 6 ? 0.3f : 0.18f);
        for (int k = 0; k < look.spokes; ++k) {
            const float angle = 360.f * static_cast<float>(k) / static_cast<float>(look.spokes);
            // The centre lies 0.48 rimR out and the spoke is 0.92 rimR long, so it runs from 0.02
            // to 0.94 rimR, just inside the rim's edge. Offset and part must use the same angle,
            // or the spoke would not point away from the hub.
            const Vector3 along = Quaternion::Euler({angle, 0, 0}) * Vector3{0, rimR * 0.48f, 0};
            parts.push_back(Part(PrimitiveType::Cube, Vector3{face, 0, 0} + along,
                                 {0.03f, rimR * 0.92f, width}, {angle, 0, 0}));
        }
    }
    parts.push_back(
        Part(PrimitiveType::Cylinder, {face + 0.012f, 0, 0}, {0.5f * rimR, 0.03f, 0.5f * rimR}, {0, 0, 90}));
    return Mesh::Composite(look.name + " wheel", std::move(parts));
}

// The spoiler's parts above a mount at the origin (the surface at y 0, its rear edge at z 0).
std::vector<Mesh::Part> SpoilerParts(const std::string& kind, float w) {
    std::vector<Mesh::Part> parts;
    auto add = [&parts](std::vector<Mesh::Part> more) {
        parts.insert(parts.end(), more.begin(), more.end());
    };
    auto blade = [&](float y, float z, float width, float depth, float tilt) {
        std::vector<Mesh::Part> b = RoundedBoxParts({}, {width, 0.05f, depth}, 0.024f);
        const Quaternion turn = Quaternion::Euler({tilt, 0, 0});
        // The tilt turns each part's centre and its own rotation by the same quaternion before the
        // move to y and z, so the rounded box stays in one piece and pivots about its middle.
        for (Mesh::Part& p : b) {
            p.center = Vector3{0, y, z} + turn * p.center;
            p.rotation = turn * p.rotation;
        }
        add(std::move(b));
    };
    auto posts = [&](float height, float x, float z) {
        for (float s : {-1.f, 1.f})
            parts.push_back(Part(PrimitiveType::Cube, {s * x, height / 2.f, z}, {0.05f, height, 0.12f}));
    };
    auto endPlates = [&](float y, float z, float x, float height, float depth) {
        for (float s : {-1.f, 1.f}) add(RoundedBoxParts({s * x, y, z}, {0.03f, height, depth}, 0.014f));
    };
    if (kind == "lip") {
        blade(0.04f, 0.1f, w * 0.9f, 0.24f, -14.f);
    } else if (kind == "wing") {
        // The posts end at 0.22 and the blade's underside, before the tilt, is at 0.24 - 0.025 =
        // 0.215, so the posts reach slightly into the blade and leave no gap.
        posts(0.22f, w * 0.3f, 0.16f);
        blade(0.24f, 0.14f, w * 0.92f, 0.32f, -8.f);
    } else if (kind == "high") {
        posts(0.44f, w * 0.32f, 0.18f);
        blade(0.46f, 0.16f, w * 0.96f, 0.34f, -10.f);
        endPlates(0.44f, 0.16f, w * 0.48f, 0.2f, 0.4f);
    } else if (kind == "gt") {
        posts(0.38f, w * 0.26f, 0.22f);
        blade(0.4f, 0.16f, w * 1.02f, 0.36f, -6.f);
        blade(0.47f, 0.04f, w * 1.0f, 0.18f, -24.f);
        endPlates(0.43f, 0.12f, w * 0.51f, 0.28f, 0.48f);
    }
    return parts;
}

}  // namespace

std::vector<std::vector<GameObject*>> BuildWheelSets(const std::vector<WheelSetLook>& looks, float radius,
                                                     const std::vector<GameObject*>& wheels) {
    const std::vector<WheelSetLook> plain(1);
    const std::vector<WheelSetLook>& sets = looks.empty() ? plain : looks;
    std::vector<std::vector<GameObject*>> out;
    for (size_t set = 0; set < sets.size(); ++set) {
        const WheelSetLook& look = sets[set];
        // One mesh and one list of materials serve this set's models at all the wheels, so a
        // change to either shows on each of them.
        auto mesh = WheelMesh(look, radius);
        const std::vector<std::shared_ptr<Material>> materials = {
            Paint(look.tyre, 0.15f), Paint(look.rim, 0.85f), Paint(look.spoke, 0.9f)};
        std::vector<GameObject*> models;
        for (size_t corner = 0; corner < wheels.size(); ++corner) {
            GameObject* model =
                GameObject::Create("WheelSet" + std::to_string(set), wheels[corner]->transform());
            // The left wheels (even corners) face their outer side to -x.
            if (corner % 2 == 0) model->transform()->SetLocalEulerAngles({0, 180, 0});
            model->AddComponent<MeshFilter>()->mesh = mesh;
            model->AddComponent<MeshRenderer>()->SetSharedMaterials(materials);
            model->SetActive(set == 0);
            models.push_back(model);
        }
        out.push_back(std::move(models));
    }
    return out;
}

std::vector<GameObject*> BuildSpoilers(const std::vector<SpoilerLook>& looks, const SpoilerMount& mount,
                                       const std::shared_ptr<Material>& bodyMaterial, Transform* parent) {
    std::vector<GameObject*> out;
    for (size_t slot = 0; slot < looks.size(); ++slot) {
        const SpoilerLook& look = looks[slot];
        // The object is made even for "none", whose empty part list leaves it without a mesh, so
        // that the index in the result stays the slot number.
        GameObject* spoiler = GameObject::Create("Spoiler" + std::to_string(slot), parent);
        spoiler->transform()->SetLocalPosition({0, mount.y, mount.z});
        std::vector<Mesh::Part> parts = SpoilerParts(look.kind, mount.width);
        if (!parts.empty()) {
            spoiler->AddComponent<MeshFilter>()->mesh =
                Mesh::Composite(look.name + " spoiler", std::move(parts));
            spoiler->AddComponent<MeshRenderer>()->SetSharedMaterial(
                look.bodyPaint ? bodyMaterial : Paint(look.color, 0.55f));
        }
        spoiler->SetActive(slot == 0);
        out.push_back(spoiler);
    }
    return out;
}

}  // namespace td::content
