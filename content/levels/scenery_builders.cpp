/*
 * Dresses the surroundings of a course according to its level type. BuildScenery makes one root
 * object and hands it to the builder of that type, which takes its main colours from the level's
 * palette with fixed fallbacks and places everything relative to the course's half width and near
 * end. Scattered pieces draw from a SceneryRandom with a constant seed, so a level looks the same
 * on each run. The draws form one sequence: adding, removing or reordering one changes whatever is
 * drawn after it.
 */
#include "content/levels/scenery_builders.h"

#include <cmath>
#include <string>

#include "content/levels/mesh_kit.h"
#include "game/ui/scroll_texture.h"
#include "platform/rendering.h"

namespace td::content {

float SceneryRandom::Next() {
    // A linear congruential step. The low 8 bits, the least random ones, are dropped; with a
    // 32-bit state the remaining 24 fit a float exactly, so the result is at least 0 and stays
    // below 1.
    state_ = state_ * 1664525u + 1013904223u;
    return static_cast<float>(state_ >> 8) / static_cast<float>(1u << 24);
}

Color PaletteColor(const Json& palette, const char* key, const char* fallback) {
    Color c;
    // A missing key, a value that is not a string and a text that does not parse all end at the
    // fallback, so a palette may name only the colours it changes.
    if (const Json* v = palette.Find(key);
        v && v->IsString() && Color::TryParseHtml(v->AsString().c_str(), c))
        return c;
    return Hex(fallback);
}

void AddWaves(GameObject* water, Vector2 repeats) {
    constexpr int kSize = 64;
    auto ripples = std::make_shared<Texture2D>(kSize, kSize);
    ripples->name = "Ripples";
    // Both swells make whole turns across the texture (2 and -1 along x, 1 and 3 along y), so its
    // edges match when it repeats. Fractional factors would show seams.
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            // Two crossing swells; their crests are lighter than the troughs.
            const float swell =
                std::sin(6.2831853f * (2.f * x + y) / kSize) + std::sin(6.2831853f * (3.f * y - x) / kSize);
            // Darker than white: a flat sea facing the sky and the sun would otherwise be lit far
            // past its own colour and burn out to cyan.
            const float shade = 0.64f + 0.05f * swell;
            // The two sines sum to between -2 and 2, so the shade stays within 0.54 to 0.74.
            ripples->SetPixel(x, y, Color{shade, shade, shade, 1.f});
        }
    }
    // An object without a renderer is left as it was, with no scrolling component either.
    auto* renderer = water->GetComponent<Renderer>();
    if (!renderer) return;
    auto material = renderer->material();
    material->SetMainTexture(ripples);
    material->SetMainTextureScale(repeats);
    auto* scroll = water->AddComponent<ScrollTexture>();
    scroll->scrollSpeed = 0.05f;
    scroll->scrollSpeed2 = 0.02f;
}

void BuildScenery(int levelType, Transform* parent, const Json& palette) {
    GameObject* root = GameObject::Create("Scenery", parent);
    Transform* t = root->transform();
    switch (levelType) {
        case 0:
            BuildPillarsScenery(t, palette);
            break;
        case 1:
            BuildWaterScenery(t, palette);
            break;
        case 2:
            BuildNightScenery(t, palette);
            break;
        case 3:
            BuildPortScenery(t, palette);
            break;
        case 4:
            BuildRooftopScenery(t, palette);
            break;
        case 5:
            BuildTrainScenery(t, palette);
            break;
        case 6:
            BuildTruckScenery(t, palette);
            break;
        // An unknown type is no error: the course just gets an empty "Scenery" object.
        default:
            break;
    }
}

// A multi-storey parking deck: a concrete floor, rows of pillars with hazard stripes, beams
// overhead and painted bays.
void BuildPillarsScenery(Transform* parent, const Json& palette) {
    auto floor = Paint(PaletteColor(palette, "ground", "#6E747C"), 0.15f);
    auto pillar = Paint(PaletteColor(palette, "pillar", "#B9BEC6"), 0.1f);
    auto stripe = Paint(PaletteColor(palette, "accent", "#E9B949"), 0.2f);
    auto beam = Paint(Hex("#9097A0"), 0.1f);
    auto wall = Paint(Hex("#8C939B"), 0.05f);
    // The floor lies 0.05 below zero so that it does not flicker against surfaces drawn at height
    // 0.
    AddMesh(parent, "DeckFloor", Mesh::Primitive(PrimitiveType::Plane, {120, 0, 320}), floor,
            {0, -0.05f, 100});
    // One mesh serves all 96 pillars. Its cube is centred at 4 with height 8, which puts the
    // pillar's origin at its foot, so the stripes below are measured from the ground.
    auto pillarMesh = Mesh::Composite("pillar", {Part(PrimitiveType::Cube, {0, 4, 0}, {1.4f, 8, 1.4f})});
    for (int row = 0; row < 24; ++row) {
        const float z = kCourseNearZ + 12.f * static_cast<float>(row);
        for (float x : {-kCourseHalfWidth - 4.f, kCourseHalfWidth + 4.f, -kCourseHalfWidth - 16.f,
                        kCourseHalfWidth + 16.f}) {
            GameObject* p = AddMesh(parent, "Pillar", pillarMesh, pillar, {x, 0, z});
            // Slightly wider than the pillar (1.46 against 1.4), so the stripe stands 0.03 proud
            // of each face instead of sharing its plane.
            AddBox(p->transform(), "Stripe", {0, 0.6f, 0}, {1.46f, 0.5f, 1.46f}, stripe);
            AddBox(p->transform(), "Stripe", {0, 1.5f, 0}, {1.46f, 0.5f, 1.46f}, stripe);
        }
        // The underside is at 8.3 - 0.3 = 8, exactly on the pillar tops, and the length reaches 2
        // past the centres of the outer pillars on both sides.
        AddBox(parent, "Beam", {0, 8.3f, z}, {2 * kCourseHalfWidth + 36.f, 0.6f, 1.0f}, beam);
    }
    for (float x : {-kCourseHalfWidth - 30.f, kCourseHalfWidth + 30.f})
        AddBox(parent, "OuterWall", {x, 4, 100}, {1.f, 8.f, 300.f}, wall);
    std::vector<Mesh::Part> bays;
    for (int bay = 0; bay < 40; ++bay) {
        const float z = kCourseNearZ + 7.f * static_cast<float>(bay);
        for (float x : {-kCourseHalfWidth - 10.f, kCourseHalfWidth + 10.f})
            bays.push_back(Part(PrimitiveType::Cube, {x, 0.01f, z}, {5.f, 0.02f, 0.15f}));
    }
    AddMesh(parent, "BayLines", Mesh::Composite("bay lines", bays), stripe);
}

// Open water around a causeway: the sea, buoys, a few pier posts and far islands.
void BuildWaterScenery(Transform* parent, const Json& palette) {
    auto water = Paint(PaletteColor(palette, "water", "#2C8EC4"), 0.6f);
    auto post = Paint(Hex("#6B4E32"), 0.1f);
    auto buoyRed = Paint(Hex("#E04B3A"), 0.5f);
    auto buoyWhite = Paint(PaletteColor(palette, "accent", "#F2F2F2"), 0.5f);
    auto sand = Paint(Hex("#D9C48F"), 0.05f);
    auto palm = Paint(Hex("#3E8E41"), 0.2f);
    AddWaves(
        AddMesh(parent, "Sea", Mesh::Primitive(PrimitiveType::Plane, {600, 0, 700}), water, {0, -2.5f, 100}),
        {60, 70});
    // Shared by the buoys and the islands, so a change in the number of buoys also moves the
    // islands.
    SceneryRandom rnd(11);
    for (int i = 0; i < 26; ++i) {
        const float side = i % 2 == 0 ? -1.f : 1.f;
        // Braces evaluate their values left to right, so x is drawn before z with any compiler;
        // arguments of an ordinary function call have no such fixed order.
        const Vector3 at{side * rnd.Range(kCourseHalfWidth + 6.f, kCourseHalfWidth + 40.f), -2.3f,
                         rnd.Range(kCourseNearZ, kCourseFarZ)};
        GameObject* b = AddMesh(parent, "Buoy", Mesh::Primitive(PrimitiveType::Capsule, {0.8f, 1.6f, 0.8f}),
                                i % 3 == 0 ? buoyWhite : buoyRed, at);
        AddBox(b->transform(), "Band", {0, 0.2f, 0}, {0.85f, 0.25f, 0.85f}, buoyWhite);
    }
    for (int i = 0; i < 30; ++i) {
        // The posts stand 9 apart, 3 high and centred at -1.5: they run from 0.5 below the sea, at
        // -2.5, up to height 0.
        const float z = kCourseNearZ + 9.f * static_cast<float>(i);
        for (float x : {-kCourseHalfWidth - 2.f, kCourseHalfWidth + 2.f})
            AddCylinder(parent, "PierPost", {x, -1.5f, z}, {0.5f, 3.f, 0.5f}, post);
    }
    for (int i = 0; i < 5; ++i) {
        // With a height of 6 the island's top comes to 0.2, so little more than the upper cap, 2.7
        // high, shows above the sea.
        const Vector3 at{(i % 2 == 0 ? -1.f : 1.f) * rnd.Range(90.f, 160.f), -2.8f, rnd.Range(0.f, 300.f)};
        GameObject* island = AddMesh(
            parent, "Island",
            Mesh::Primitive(PrimitiveType::Sphere, {rnd.Range(30, 60), 6, rnd.Range(30, 60)}), sand, at);
        // Offsets are from the island's centre. The trunk spans 1.5 to 8.5 there while the sand
        // ends at 3, so its foot is buried and its top meets the middle of the crown.
        AddCylinder(island->transform(), "PalmTrunk", {0, 5, 0}, {0.6f, 7, 0.6f}, post);
        AddMesh(island->transform(), "PalmTop", Mesh::Primitive(PrimitiveType::Sphere, {5, 1.5f, 5}), palm,
                {0, 8.5f, 0});
    }
}

// A city street at night: dark blocks with lit windows and street lamps along the kerbs.
void BuildNightScenery(Transform* parent, const Json& palette) {
    auto ground = Paint(PaletteColor(palette, "ground", "#23272F"), 0.3f);
    auto block = Paint(Hex("#1A1E27"), 0.1f);
    // The windows glow at 0.8 of the lamp colour, a little dimmer than the street lamps.
    auto window = Paint(Hex("#2A2F3A"), 0.2f, Scaled(PaletteColor(palette, "lamp", "#FFE1A0"), 0.8f));
    auto pole = Paint(Hex("#3A3F48"), 0.4f);
    auto lamp = Paint(Hex("#FFF3C4"), 0.6f, PaletteColor(palette, "lamp", "#FFE1A0"));
    AddMesh(parent, "Street", Mesh::Primitive(PrimitiveType::Plane, {200, 0, 340}), ground, {0, -0.05f, 100});
    SceneryRandom rnd(23);
    for (int i = 0; i < 18; ++i) {
        for (float side : {-1.f, 1.f}) {
            const float w = rnd.Range(10, 16), h = rnd.Range(12, 40), d = rnd.Range(10, 15);
            // Adding half the width keeps the street front at 8 beyond the course's edge however
            // wide the block is, and half the height stands it on the ground. At a depth of at
            // most 15, blocks 16 apart do not touch.
            const Vector3 at{side * (kCourseHalfWidth + 8.f + w / 2.f), h / 2.f,
                             kCourseNearZ + 16.f * static_cast<float>(i)};
            GameObject* b = AddBox(parent, "Block", at, {w, h, d}, block);
            std::vector<Mesh::Part> lit;
            // Every second storey of 3 units can be lit. A height of 20 gives 6 storeys, so rows
            // 1, 3 and 5 at heights 3, 9 and 15; h / 2 is taken off because the block's origin is
            // its centre.
            for (int floorNo = 1; floorNo < static_cast<int>(h / 3.f); floorNo += 2) {
                // About two rows in five stay dark. Taller blocks make more draws here, so the
                // height range also affects the blocks that follow.
                if (rnd.Next() < 0.4f) continue;
                lit.push_back(
                    Part(PrimitiveType::Cube,
                         {-side * (w / 2.f + 0.02f), static_cast<float>(floorNo) * 3.f - h / 2.f, 0},
                         {0.05f, 1.2f, d * 0.7f}));
            }
            // A block may have lost all its rows to the draw above; it then gets no window object.
            if (!lit.empty()) AddMesh(b->transform(), "Windows", Mesh::Composite("windows", lit), window);
        }
    }
    for (int i = 0; i < 14; ++i) {
        const float z = kCourseNearZ + 20.f * static_cast<float>(i);
        for (float side : {-1.f, 1.f}) {
            GameObject* p = AddCylinder(parent, "StreetLamp", {side * (kCourseHalfWidth + 1.5f), 3.f, z},
                                        {0.2f, 6.f, 0.2f}, pole);
            // The pole's origin is its middle, so 3 is its top. The arm starts at the pole and
            // reaches 1.6 towards the road, as -side points inwards, which hangs the lamp right
            // over the course's edge.
            AddBox(p->transform(), "Arm", {-side * 0.8f, 3.f, 0}, {1.6f, 0.12f, 0.12f}, pole);
            AddMesh(p->transform(), "Lamp", Mesh::Primitive(PrimitiveType::Sphere, {0.5f, 0.3f, 0.5f}), lamp,
                    {-side * 1.5f, 2.85f, 0});
            // Each lamp glows by its material, but only every second one gets a real light, 14 in
            // all instead of 28. On one side they are 40 apart with a range of 14, so their pools
            // do not overlap.
            if (i % 2 == 0) {
                GameObject* glow = GameObject::Create("LampLight", p->transform());
                // Just below the lamp's sphere, whose underside is at 2.7, so the light starts
                // outside it.
                glow->transform()->SetLocalPosition({-side * 1.5f, 2.5f, 0});
                Light* l = glow->AddComponent<Light>();
                l->type = LightType::Point;
                l->color = Hex("#FFD98A");
                l->intensity = 1.4f;
                l->range = 14.f;
            }
        }
    }
}

}  // namespace td::content
