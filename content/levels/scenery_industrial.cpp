// Scenery of the working places: the port, the rooftops, the rail yard and the truck park.
#include <string>

#include "content/levels/mesh_kit.h"
#include "content/levels/scenery_builders.h"

namespace td::content {

namespace {

// Builds four outdoor sets from boxes, cylinders and composite meshes under the given parent. Each
// builder first makes its paints, some from the level's palette and the rest fixed, then lays the
// ground or lower roof and repeats its pieces along z from kCourseNearZ. Details such as ribs,
// wheels and windows are children of the piece they belong to, so their positions count from its
// centre. The port and the rooftops vary by a seeded sequence, the rail yard and truck park by
// gaps at regular indices. The builders share no state.
const char* const kContainerColours[] = {"#C0392B", "#2E86C1", "#27AE60", "#E67E22",
                                         "#8E44AD", "#16A085", "#D4AC0D"};

// A shipping container with ribs along its sides.
GameObject* AddContainer(Transform* parent, Vector3 at, float yaw, const std::shared_ptr<Material>& paint,
                         const std::shared_ptr<Material>& rib) {
    GameObject* c = AddBox(parent, "Container", at, {2.5f, 2.6f, 12.f}, paint, yaw);
    std::vector<Mesh::Part> ribs;
    // Six ribs stand 2 apart, from z -5 to 5. At 2.56 wide they project 0.03 from each side of the
    // 2.5 wide box, while their 2.5 height stays inside its 2.6.
    for (int i = 0; i < 6; ++i)
        ribs.push_back(
            Part(PrimitiveType::Cube, {0, 0, -5.f + 2.f * static_cast<float>(i)}, {2.56f, 2.5f, 0.12f}));
    AddMesh(c->transform(), "Ribs", Mesh::Composite("ribs", ribs), rib);
    return c;
}

// A gantry crane: four legs, a bridge, a boom over the water and a cab.
void AddCrane(Transform* parent, Vector3 at, const std::shared_ptr<Material>& steel,
              const std::shared_ptr<Material>& cab) {
    GameObject* crane = GameObject::Create("Crane", parent);
    crane->transform()->SetLocalPosition(at);
    // The cube is centred at half its height of 22, which puts the mesh's origin at the foot: a
    // leg placed at y 0 ends at 22, inside the bridge.
    auto leg = Mesh::Composite("craneLeg", {Part(PrimitiveType::Cube, {0, 11, 0}, {1.2f, 22, 1.2f})});
    for (float x : {-6.f, 6.f})
        for (float z : {-5.f, 5.f}) AddMesh(crane->transform(), "Leg", leg, steel, {x, 0, z});
    AddBox(crane->transform(), "Bridge", {0, 22.5f, 0}, {14, 1.5f, 12}, steel);
    AddBox(crane->transform(), "Boom", {-18, 24, 0}, {40, 1.2f, 2.5f}, steel);
    AddBox(crane->transform(), "Cab", {-4, 20.5f, 3}, {3, 2.5f, 3}, cab);
    AddCylinder(crane->transform(), "Cable", {-22, 17, 0}, {0.1f, 13, 0.1f}, cab);
}

}  // namespace

// A container port: quay, water, cranes over the water and stacked containers.
void BuildPortScenery(Transform* parent, const Json& palette) {
    auto quay = Paint(PaletteColor(palette, "ground", "#777B80"), 0.1f);
    auto water = Paint(PaletteColor(palette, "water", "#245E85"), 0.6f);
    auto steel = Paint(PaletteColor(palette, "accent", "#E0A526"), 0.4f);
    auto dark = Paint(Hex("#2F3338"), 0.3f);
    auto rib = Paint(Hex("#3A3D40"), 0.1f);
    // The quay ends at x 40, where the water begins about 3 lower. The edge box, from y -3 to 0,
    // closes that step, so the three must move together.
    AddMesh(parent, "Quay", Mesh::Primitive(PrimitiveType::Plane, {120, 0, 320}), quay, {-20, -0.05f, 100});
    AddWaves(AddMesh(parent, "Harbour", Mesh::Primitive(PrimitiveType::Plane, {400, 0, 600}), water,
                     {240, -3.f, 100}),
             {40, 60});
    AddBox(parent, "QuayEdge", {40.2f, -1.5f, 100}, {0.6f, 3.f, 320}, dark);
    for (int i = 0; i < 5; ++i)
        AddCrane(parent, {46.f, 0, kCourseNearZ + 10.f + 60.f * static_cast<float>(i)}, steel, dark);
    // The fixed seed repeats the same stacks on each build. Each stack draws its height, then one
    // colour per container, so an extra draw changes all that follow.
    SceneryRandom rnd(31);
    std::vector<std::shared_ptr<Material>> paints;
    for (const char* c : kContainerColours) paints.push_back(Paint(Hex(c), 0.35f));
    for (int i = 0; i < 22; ++i) {
        const float z = kCourseNearZ + 13.f * static_cast<float>(i);
        for (float x : {-kCourseHalfWidth - 5.f, -kCourseHalfWidth - 8.f, kCourseHalfWidth + 5.f}) {
            const int height = 1 + static_cast<int>(rnd.Next() * 3.f);
            // Level 0 is centred at 1.3, half a container's height, and level 1 at 3.9 rests on
            // it. The factor 6.99 keeps the colour index at 6 or less even for a draw of 1; a draw
            // of 0.5 gives 3.495, so entry 3. With fewer than seven colours it could run past the
            // end.
            for (int level = 0; level < height; ++level)
                AddContainer(parent, {x, 1.3f + 2.6f * static_cast<float>(level), z}, 0.f,
                             paints[static_cast<size_t>(rnd.Next() * 6.99f)], rib);
        }
    }
    for (int i = 0; i < 3; ++i) {
        GameObject* ship =
            AddBox(parent, "Ship", {110.f, 1.f, 30.f + 80.f * static_cast<float>(i)}, {18, 8, 70}, dark);
        AddBox(ship->transform(), "Bridge", {0, 7, -28}, {14, 6, 8}, Paint(Hex("#ECECEC"), 0.3f));
    }
}

// Rooftops: the course runs along a ridge of decks high over a wide lower roof (its parapet at
// the edge, air-conditioning units, water tanks), with the tops of the neighbouring towers all
// around. The lower roof lies well below the course, so leaving the deck is plainly a fall.
void BuildRooftopScenery(Transform* parent, const Json& palette) {
    constexpr float kLowerRoof = -14.f;
    auto roof = Paint(PaletteColor(palette, "ground", "#5D6169"), 0.1f);
    auto parapet = Paint(PaletteColor(palette, "edge", "#B0432F"), 0.2f);
    auto unit = Paint(PaletteColor(palette, "accent", "#E8E8E8"), 0.4f);
    auto tank = Paint(Hex("#7A5236"), 0.2f);
    auto tower = Paint(Hex("#8A93A3"), 0.3f);
    auto glass = Paint(Hex("#9CC3E6"), 0.9f);
    AddMesh(parent, "LowerRoof", Mesh::Primitive(PrimitiveType::Plane, {2 * kCourseHalfWidth + 12.f, 0, 300}),
            roof, {0, kLowerRoof, 100});
    AddBox(parent, "Tower", {0, kLowerRoof - 40.f, 100}, {2 * kCourseHalfWidth + 12.f, 80.f, 300}, tower);
    for (float side : {-1.f, 1.f})
        AddBox(parent, "Parapet", {side * (kCourseHalfWidth + 6.f), kLowerRoof + 0.6f, 100},
               {0.5f, 1.2f, 300}, parapet);
    SceneryRandom rnd(41);
    for (int i = 0; i < 16; ++i) {
        const float side = i % 2 == 0 ? -1.f : 1.f;
        const float z = kCourseNearZ + 18.f * static_cast<float>(i);
        GameObject* u = AddBox(parent, "AirUnit", {side * (kCourseHalfWidth + 2.5f), kLowerRoof + 0.8f, z},
                               {2.5f, 1.6f, 2.5f}, unit);
        AddCylinder(u->transform(), "Fan", {0, 0.85f, 0}, {1.8f, 0.1f, 1.8f}, Paint(Hex("#444444"), 0.3f));
        // This picks i = 1, 5, 9 and 13, all odd, so the four tanks stand on the right. The extra
        // 9 in z is half the step of 18, which sets a tank midway between two rows.
        if (i % 4 == 1) {
            GameObject* t =
                AddCylinder(parent, "WaterTank", {side * (kCourseHalfWidth + 3.f), kLowerRoof + 4.f, z + 9.f},
                            {3, 3.5f, 3}, tank);
            for (float lx : {-1.f, 1.f})
                AddBox(t->transform(), "TankLeg", {lx, -2.7f, 0}, {0.2f, 2.f, 0.2f}, tank);
        }
    }
    for (int i = 0; i < 24; ++i) {
        const float side = i % 2 == 0 ? -1.f : 1.f;
        const float h = rnd.Range(40.f, 110.f), w = rnd.Range(20.f, 35.f);
        // Subtracting 60 from h / 2 puts each base at -60 and each top between -20 and 50. Even
        // the widest tower at the nearest x ends at 60 - 17.5 = 42.5, clear of the lower roof's
        // edge at 28. The braces also fix the order of the draws, x before z; parentheses would
        // leave it to the compiler and the skyline could differ.
        const Vector3 at{side * rnd.Range(60.f, 140.f), h / 2.f - 60.f, rnd.Range(-60.f, 320.f)};
        GameObject* b = AddBox(parent, "Neighbour", at, {w, h, w}, i % 3 == 0 ? glass : tower);
        AddBox(b->transform(), "RoofEdge", {0, h / 2.f + 0.3f, 0}, {w + 0.4f, 0.6f, w + 0.4f}, parapet);
    }
}

// A rail yard: tracks with sleepers beside the course and carriages standing on them.
void BuildTrainScenery(Transform* parent, const Json& palette) {
    auto ballast = Paint(PaletteColor(palette, "ground", "#7A6E5E"), 0.05f);
    auto rail = Paint(PaletteColor(palette, "rail", "#5A5F66"), 0.8f);
    auto sleeper = Paint(Hex("#4A3A2C"), 0.05f);
    auto carriage = Paint(PaletteColor(palette, "accent", "#C7372F"), 0.5f);
    auto carriage2 = Paint(Hex("#2F5D8A"), 0.5f);
    auto window = Paint(Hex("#CFE3F2"), 0.9f);
    auto roof = Paint(Hex("#9AA0A6"), 0.4f);
    auto wheel = Paint(Hex("#202020"), 0.5f);
    AddMesh(parent, "Yard", Mesh::Primitive(PrimitiveType::Plane, {160, 0, 320}), ballast, {0, -0.05f, 100});
    // The carriage loop counts to 4 and colours by odd or even index, so it relies on this list's
    // length and order: inner tracks at 0 and 2, outer at 1 and 3.
    const float tracks[] = {-kCourseHalfWidth - 5.f, -kCourseHalfWidth - 11.f, kCourseHalfWidth + 5.f,
                            kCourseHalfWidth + 11.f};
    for (float x : tracks) {
        AddMesh(parent, "Rails",
                Mesh::Composite("rails", {Part(PrimitiveType::Cube, {-0.72f, 0.1f, 0}, {0.12f, 0.2f, 300}),
                                          Part(PrimitiveType::Cube, {0.72f, 0.1f, 0}, {0.12f, 0.2f, 300})}),
                rail, {x, 0, 100});
        std::vector<Mesh::Part> sleepers;
        for (int i = 0; i < 100; ++i)
            sleepers.push_back(Part(PrimitiveType::Cube,
                                    {0, 0.02f, kCourseNearZ + 3.f * static_cast<float>(i)},
                                    {2.6f, 0.1f, 0.35f}));
        // The parts already hold their z along the yard, so this mesh is placed at z 0, unlike the
        // rails, which are modelled around 0 and moved to 100.
        AddMesh(parent, "Sleepers", Mesh::Composite("sleepers", sleepers), sleeper, {x, 0, 0});
    }
    for (size_t t = 0; t < 4; ++t) {
        const float x = tracks[t];
        for (int i = 0; i < 9; ++i) {
            // Leaves holes that shift from track to track: track 0 lacks i = 3 and 7, track 1
            // lacks 2 and 6. Carriages are 22 long at a step of 30, so neighbours stay 8 apart.
            if ((i + static_cast<int>(t)) % 4 == 3) continue;
            const float z = kCourseNearZ + 10.f + 30.f * static_cast<float>(i) + static_cast<float>(t) * 6.f;
            GameObject* c = AddBox(parent, "Carriage", {x, 2.3f, z}, {3.f, 3.2f, 22.f},
                                   t % 2 == 0 ? carriage : carriage2);
            AddBox(c->transform(), "Roof", {0, 1.75f, 0}, {2.8f, 0.3f, 21.5f}, roof);
            for (float s : {-1.f, 1.f})
                AddBox(c->transform(), "Windows", {s * 1.52f, 0.5f, 0}, {0.04f, 1.f, 18.f}, window);
            // The wheels' 0.72 must match the rails' offset. Their centre is at 2.3 - 1.7 = 0.6
            // and their radius 0.45, so they dip to 0.15, just below the rail top at 0.2, and show
            // no gap. The turn about z lays the cylinder's axis across the track.
            for (float wz : {-8.f, -6.5f, 6.5f, 8.f})
                for (float s : {-0.72f, 0.72f})
                    AddMesh(c->transform(), "Wheel",
                            Mesh::Primitive(PrimitiveType::Cylinder, {0.9f, 0.2f, 0.9f}), wheel,
                            {s, -1.7f, wz})
                        ->transform()
                        ->SetLocalEulerAngles({0, 0, 90});
        }
    }
}

// A truck park: trailers and their cabs in rows, a warehouse with loading doors behind them.
void BuildTruckScenery(Transform* parent, const Json& palette) {
    auto asphalt = Paint(PaletteColor(palette, "ground", "#6C6F73"), 0.1f);
    auto trailer = Paint(PaletteColor(palette, "trailer", "#E4E6EA"), 0.4f);
    auto cab = Paint(PaletteColor(palette, "accent", "#F0C419"), 0.6f);
    auto cab2 = Paint(Hex("#1F6FB2"), 0.6f);
    auto tyre = Paint(Hex("#1B1B1B"), 0.3f);
    auto shed = Paint(Hex("#A7ADB3"), 0.2f);
    auto door = Paint(Hex("#5B6770"), 0.3f);
    AddMesh(parent, "Park", Mesh::Primitive(PrimitiveType::Plane, {180, 0, 320}), asphalt, {0, -0.05f, 100});
    for (int i = 0; i < 16; ++i) {
        for (float side : {-1.f, 1.f}) {
            // Leaves empty bays one row apart on the two sides: i = 4, 9 and 14 on the left, 3, 8
            // and 13 on the right.
            if ((i + (side > 0 ? 1 : 0)) % 5 == 4) continue;
            const float z = kCourseNearZ + 17.f * static_cast<float>(i);
            const float x = side * (kCourseHalfWidth + 9.f);
            GameObject* t = AddBox(parent, "Trailer", {x, 2.4f, z}, {13.5f, 3.f, 2.6f}, trailer);
            // Multiplying by the side puts both axles at the end away from the course. The centre
            // at 2.4 - 1.9 = 0.5 equals the tyre's radius, so it touches y 0. The turn is about x
            // here because the trailer lies along x and its axles along z.
            for (float wx : {3.5f, 5.f})
                for (float s : {-1.f, 1.f})
                    AddMesh(t->transform(), "Tyre",
                            Mesh::Primitive(PrimitiveType::Cylinder, {1.f, 0.35f, 1.f}), tyre,
                            {side * wx, -1.9f, s * 1.1f})
                        ->transform()
                        ->SetLocalEulerAngles({90, 0, 0});
            GameObject* c = AddBox(parent, "Cab", {x - side * 8.5f, 1.9f, z}, {3.2f, 3.2f, 2.6f},
                                   i % 2 == 0 ? cab : cab2);
            AddBox(c->transform(), "Windscreen", {-side * 1.62f, 0.6f, 0}, {0.04f, 1.1f, 2.2f},
                   Paint(Hex("#BFD9EC"), 0.9f));
        }
    }
    for (float side : {-1.f, 1.f}) {
        GameObject* w = AddBox(parent, "Warehouse", {side * (kCourseHalfWidth + 34.f), 7.f, 100},
                               {20.f, 14.f, 300.f}, shed);
        // The negated side picks the wall that faces the course, and 10.05 lies just past the half
        // width of 10, so the doors show on its surface.
        for (int d = 0; d < 12; ++d)
            AddBox(w->transform(), "LoadingDoor",
                   {-side * 10.05f, -3.5f, -130.f + 24.f * static_cast<float>(d)}, {0.1f, 6.f, 5.f}, door);
    }
}

}  // namespace td::content
