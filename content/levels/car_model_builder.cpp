// The car model: a rounded lower body, a rounded cabin with a band of glass all round, bumpers,
// lamps, the style's own details, the wheel transforms with every wheel set and the spoilers.
#include <algorithm>

#include "content/levels/car_models.h"
#include "content/levels/car_parts.h"
#include "content/levels/car_styles.h"
#include "content/levels/mesh_kit.h"

namespace td::content {

namespace {

// The body's measures, shared by its pieces.
struct Frame {
    // Length runs along z with the nose at +L/2, width along x, height along y. The wheels'
    // centres are placed at y = R, so y = 0 is the ground.
    float L, W, H, R;
    float floorY, bodyTop, cabinLen, cabinZ, cabinW;
    float midY() const { return (floorY + bodyTop) / 2.f; }
    float cabinH() const { return H - bodyTop; }
    float cabinRear() const { return cabinZ - cabinLen / 2.f; }
};

// Turns the car's sizes and the style's proportions into heights and positions. With R = 0.4, H =
// 1.42 and a bodyShare of 0.5, floorY is 0.22 and bodyTop is 0.22 + 1.2 * 0.5 = 0.82, which leaves
// a cabin 0.6 high.
Frame MeasureCar(const CarModelData& car, const CarStyle& style) {
    // The values go in by member order: four from the data, then zeros for the five derived below.
    // Reordering the members of Frame would mix them up silently.
    Frame f{car.length, car.width, car.height, car.wheelRadius, 0, 0, 0, 0, 0};
    f.floorY = f.R * 0.55f;
    f.bodyTop = f.floorY + (f.H - f.floorY) * style.bodyShare;
    f.cabinLen = f.L * style.cabinLength;
    f.cabinZ = f.L * style.cabinCenter;
    f.cabinW = f.W * style.cabinWidth;
    return f;
}

// The one name serves both the scene object and its composite mesh.
GameObject* AddParts(Transform* parent, const std::string& name, std::vector<Mesh::Part> parts,
                     std::shared_ptr<Material> m) {
    return AddMesh(parent, name, Mesh::Composite(name, std::move(parts)), std::move(m));
}

// The cabin: paint with rounded edges, a band of glass proud of it all round (windscreen, side
// and rear windows) and, on longer cabins, pillars in the cabin's paint between the windows.
void BuildCabin(Transform* body, const Frame& f, const CarStyle& style, std::shared_ptr<Material> paint) {
    const float hc = f.cabinH();
    const float round = std::min(hc * style.roofRound, f.cabinW * 0.3f);
    // The box is 0.1 taller than the cabin and its centre 0.05 lower, so the roof stays exactly at
    // H while the bottom sinks 0.1 into the body and leaves no gap under the rounded edge.
    AddParts(body, "Cabin",
             RoundedBoxParts({0, f.bodyTop + hc / 2.f - 0.05f, f.cabinZ}, {f.cabinW, hc + 0.1f, f.cabinLen},
                             round),
             paint);
    // The glass covers the cabin from 18% to 70% of its height: its centre is at 44%, with 26% on
    // either side.
    const float bandH = hc * 0.52f;
    const float bandY = f.bodyTop + hc * 0.44f;
    AddParts(body, "Windows",
             RoundedBoxParts({0, bandY, f.cabinZ}, {f.cabinW + 0.03f, bandH, f.cabinLen + 0.03f},
                             std::min(round, bandH / 2.f)),
             Paint(Hex("#1D2733"), 0.95f));
    // Up to 1.5 long there is no pillar, up to 2.6 one, beyond that two, spaced evenly. A cabin
    // 3.0 long gets them at 1.0 and 2.0 from its rear edge.
    if (f.cabinLen > 1.5f) {
        const int pillars = f.cabinLen > 2.6f ? 2 : 1;
        for (int i = 1; i <= pillars; ++i) {
            const float z =
                f.cabinRear() + f.cabinLen * static_cast<float>(i) / static_cast<float>(pillars + 1);
            // One box across the whole cabin makes the pillar on both sides. It is 0.02 wider than
            // the glass, so it shows 0.01 in front of it on each side.
            AddBox(body, "Pillar", {0, bandY, z}, {f.cabinW + 0.05f, bandH + 0.01f, 0.09f}, paint);
        }
    }
}

// Needs model.root and model.body. Lamps that switch are grouped in objects under the root, so one
// SetActive call controls a pair, while the unlit ones are fixed to the body.
void BuildLamps(CarModel& model, const Frame& f, const std::shared_ptr<Material>& chrome) {
    Transform* body = model.body->transform();
    const float lampY = f.midY() + (f.bodyTop - f.floorY) * 0.12f;
    model.headLights = GameObject::Create("HeadLights", model.root->transform());
    auto lamp = Paint(Hex("#FFF7D6"), 0.9f, Hex("#FFF1B8"));
    for (float s : {-1.f, 1.f}) {
        // This lamp is larger than the day lamp at the same spot and its face is 0.01 further
        // forward, so it covers the day lamp while the group is active and uncovers it when
        // switched off.
        AddBox(model.headLights->transform(), "Lamp", {s * f.W * 0.33f, lampY, f.L / 2.f - 0.02f},
               {0.34f, 0.14f, 0.12f}, lamp);
        // The light starts 0.1 ahead of the nose, clear of the lamp box, whose face is at 0.04.
        GameObject* beam = GameObject::Create("Beam", model.headLights->transform());
        beam->transform()->SetLocalPosition({s * f.W * 0.33f, lampY, f.L / 2.f + 0.1f});
        beam->transform()->SetLocalEulerAngles({8, 0, 0});
        Light* l = beam->AddComponent<Light>();
        l->type = LightType::Spot;
        l->color = Hex("#FFF1C9");
        l->intensity = 2.2f;
        l->range = 28.f;
        l->spotAngle = 55.f;
    }
    // Day lamps stay on the body; the headlights object is the night switch.
    for (float s : {-1.f, 1.f})
        AddBox(body, "DayLamp", {s * f.W * 0.33f, lampY, f.L / 2.f - 0.03f}, {0.3f, 0.1f, 0.12f}, chrome);
    // Works like the headlights: slightly larger and 0.01 further out than the tail lamps, so the
    // bright pair hides the dark one while it is on.
    model.brakeLights = GameObject::Create("BrakeLights", model.root->transform());
    for (float s : {-1.f, 1.f})
        AddBox(model.brakeLights->transform(), "Lamp", {s * f.W * 0.34f, lampY, -f.L / 2.f + 0.02f},
               {0.34f, 0.16f, 0.12f}, Paint(Hex("#FF0A0A"), 0.2f, Hex("#FF0000")));
    model.reverseLights = GameObject::Create("ReverseLights", model.root->transform());
    for (float s : {-1.f, 1.f})
        AddBox(model.reverseLights->transform(), "Lamp", {s * f.W * 0.16f, lampY, -f.L / 2.f + 0.02f},
               {0.16f, 0.12f, 0.12f}, Paint(Hex("#FFFFFF"), 0.6f, Hex("#E8E8E8")));
    // Of the three switchable groups only this one is turned off here; the other two leave the
    // builder active.
    model.reverseLights->SetActive(false);
    for (float s : {-1.f, 1.f})
        AddBox(body, "TailLamp", {s * f.W * 0.34f, lampY, -f.L / 2.f + 0.03f}, {0.3f, 0.13f, 0.12f},
               Paint(Hex("#B3161B"), 0.6f, Hex("#3A0000")));
}

// What sets each style apart beyond its proportions.
void BuildStyleDetails(const CarModelData& car, const Frame& f, CarModel& model,
                       const std::shared_ptr<Material>& trim) {
    // A style without a branch below gets no extra parts. Small offsets such as 0.002 or 0.005
    // keep thin parts just off the surface under them, where coinciding faces would flicker.
    Transform* body = model.body->transform();
    const std::string& style = car.style;
    const float L = f.L, W = f.W, H = f.H;
    if (style == "taxi") {
        AddBox(body, "TaxiSign", {0, H + 0.1f, f.cabinZ}, {0.7f, 0.22f, 0.3f},
               Paint(Hex("#FFFFFF"), 0.3f, Hex("#FFE066")));
        AddBox(body, "Checker", {0, f.bodyTop - 0.12f, 0}, {W + 0.02f, 0.1f, L * 0.5f},
               Paint(Hex("#111111")));
    } else if (style == "police") {
        AddBox(body, "LightBarRed", {-0.25f, H + 0.08f, f.cabinZ}, {0.45f, 0.14f, 0.28f},
               Paint(Hex("#E02020"), 0.6f, Hex("#A00000")));
        AddBox(body, "LightBarBlue", {0.25f, H + 0.08f, f.cabinZ}, {0.45f, 0.14f, 0.28f},
               Paint(Hex("#2060F0"), 0.6f, Hex("#0030B0")));
        // The doors carry the cabin colour because BuildCarModel paints a police car's cabin with
        // the body material; without them that colour would not appear on the car.
        auto doors = Paint(car.cabin, 0.7f);
        for (float s : {-1.f, 1.f})
            AddBox(body, "DoorPanel", {s * (W / 2.f + 0.003f), f.midY() + 0.04f, f.cabinZ},
                   {0.02f, (f.bodyTop - f.floorY) * 0.55f, f.cabinLen}, doors);
        AddParts(body, "PushBar",
                 RoundedBoxParts({0, f.floorY + 0.25f, L / 2.f + 0.08f}, {W * 0.6f, 0.3f, 0.08f}, 0.03f),
                 trim);
    } else if (style == "suv") {
        AddBox(body, "RoofRack", {0, H + 0.06f, f.cabinZ}, {f.cabinW * 0.85f, 0.08f, f.cabinLen * 0.8f},
               trim);
        // The cylinder stands upright by default, so the quarter turn about x lays its axis along
        // the car and puts the flat face against the tail.
        AddCylinder(body, "SpareWheel", {0, f.midY() + 0.1f, -L / 2.f - 0.1f},
                    {f.R * 1.8f, 0.22f, f.R * 1.8f}, Paint(Hex("#1A1A1A"), 0.15f))
            ->transform()
            ->SetLocalEulerAngles({90, 0, 0});
    } else if (style == "wagon") {
        for (float s : {-1.f, 1.f})
            AddBox(body, "RoofRail", {s * f.cabinW * 0.38f, H + 0.05f, f.cabinZ},
                   {0.05f, 0.06f, f.cabinLen * 0.85f}, trim);
    } else if (style == "pickup") {
        // On a car 5.0 long the bed is 2.0, and its sides run from z = -2.38 to -0.38, starting
        // 0.12 in from the rear end.
        const float bedLen = L * 0.4f;
        for (float s : {-1.f, 1.f})
            AddBox(body, "BedSide",
                   {s * (W / 2.f - 0.06f), f.bodyTop + 0.18f, -L / 2.f + bedLen / 2.f + 0.12f},
                   {0.1f, 0.4f, bedLen}, model.bodyMaterial);
        // Sides and tailgate use the body material, so they follow a change of body colour. Their
        // tops are at bodyTop + 0.38, the height MountFor uses for a pickup's spoiler.
        AddBox(body, "Tailgate", {0, f.bodyTop + 0.18f, -L / 2.f + 0.14f}, {W - 0.14f, 0.4f, 0.1f},
               model.bodyMaterial);
    } else if (style == "muscle") {
        AddBox(body, "HoodScoop", {0, f.bodyTop + 0.06f, L * 0.25f}, {0.5f, 0.16f, 0.7f}, trim);
        for (float s : {-0.18f, 0.18f})
            AddBox(body, "Stripe", {s, H + 0.005f, f.cabinZ}, {0.2f, 0.01f, f.cabinLen * 0.8f}, trim);
        for (float s : {-0.18f, 0.18f})
            AddBox(body, "HoodStripe", {s, f.bodyTop + 0.005f, L * 0.3f}, {0.2f, 0.01f, L * 0.3f}, trim);
    } else if (style == "van") {
        AddBox(body, "SlidingDoorLine", {W / 2.f + 0.005f, (f.bodyTop + H) / 2.f - 0.2f, -0.2f},
               {0.01f, H - f.bodyTop, 0.04f}, trim);
    } else if (style == "sports" || style == "supercar") {
        for (float s : {-1.f, 1.f})
            AddBox(body, "SideIntake", {s * (W / 2.f + 0.002f), f.midY(), f.cabinRear() - 0.2f},
                   {0.02f, 0.14f, 0.5f}, trim);
        AddBox(body, "Diffuser", {0, f.floorY + 0.06f, -L / 2.f + 0.05f}, {W * 0.6f, 0.1f, 0.14f}, trim);
    } else if (style == "micro") {
        for (float s : {-1.f, 1.f})
            AddBox(body, "Roofline", {s * f.cabinW * 0.44f, H - 0.02f, f.cabinZ},
                   {0.05f, 0.03f, f.cabinLen * 0.7f}, Paint(Hex("#F4F4F4"), 0.5f));
    }
}

// Where spoilers go: on the boot lid when the cabin leaves a deck behind it, else on the roof's
// rear edge; on a pickup, across the top of the bed.
SpoilerMount MountFor(const CarModelData& car, const Frame& f) {
    // The values are height, z position and width, in that order.
    if (car.style == "pickup") return {f.bodyTop + 0.38f, -f.L / 2.f + 0.1f, f.W * 0.92f};
    // The deck is the distance from the car's rear end to the cabin's. With L = 4.5, a cabin rear
    // at -1.4 leaves 0.85 and the spoiler goes on the lid; one at -2.0 leaves 0.25 and it goes on
    // the roof.
    if (f.cabinRear() - (-f.L / 2.f) > 0.5f) return {f.bodyTop - 0.01f, -f.L / 2.f + 0.08f, f.W * 0.9f};
    return {f.H - 0.02f, f.cabinRear() + 0.02f, f.cabinW * 0.95f};
}

}  // namespace

// The order matters: the shell comes first because the cabin, details and lamps attach to it, and
// the wheel objects must exist before the wheel sets are built under them. The returned model
// holds the handles to what can be switched or recoloured later.
CarModel BuildCarModel(const CarModelData& car, Transform* parent) {
    const CarStyle& style = *FindCarStyle(car.style);
    const Frame f = MeasureCar(car, style);
    CarModel model;
    model.root = GameObject::Create(car.name, parent);
    Transform* root = model.root->transform();

    // One material object is shared by the shell, mirrors and pickup bed and is passed to the
    // spoilers, so changing its colour once recolours all that use it.
    model.bodyMaterial = Paint(car.body, car.gloss);
    model.bodyMaterial->name = car.name + " Body";
    // With equal colours the cabin takes the body's own material and follows later recolouring;
    // otherwise it has a separate one and keeps its colour.
    auto cabinPaint = car.cabin == car.body ? model.bodyMaterial : Paint(car.cabin, 0.6f);
    auto trim = Paint(car.trim, 0.4f);
    auto chrome = Paint(Hex("#D0D4D8"), 0.9f);

    // Lower body: one rounded shell; its material is the body material the colours go into.
    const float shellH = f.bodyTop - f.floorY;
    // The edge radius is 42% of the shell's height, capped at 0.28: a shell 0.6 high gets 0.252,
    // one 0.7 high gets the cap instead of 0.294.
    model.body =
        AddMesh(root, "Body",
                Mesh::Composite(car.name + " body", RoundedBoxParts({0, f.midY(), 0}, {f.W, shellH, f.L},
                                                                    std::min(shellH * 0.42f, 0.28f))),
                model.bodyMaterial);
    Transform* body = model.body->transform();
    BuildCabin(body, f, style, car.style == "police" ? model.bodyMaterial : cabinPaint);
    for (float s : {-1.f, 1.f})
        AddParts(
            body, s > 0 ? "FrontBumper" : "RearBumper",
            RoundedBoxParts({0, f.floorY + 0.1f, s * (f.L / 2.f - 0.02f)}, {f.W * 0.96f, 0.2f, 0.2f}, 0.08f),
            trim);
    AddParts(body, "Grille",
             RoundedBoxParts({0, f.midY() - 0.02f, f.L / 2.f - 0.02f}, {f.W * 0.36f, 0.14f, 0.1f}, 0.03f),
             chrome);
    for (float s : {-1.f, 1.f})
        AddParts(body, "Mirror",
                 RoundedBoxParts(
                     {s * (f.cabinW / 2.f + 0.1f), f.bodyTop + 0.1f, f.cabinZ + f.cabinLen / 2.f - 0.12f},
                     {0.16f, 0.12f, 0.2f}, 0.04f),
                 model.bodyMaterial);
    BuildStyleDetails(car, f, model, trim);
    BuildLamps(model, f, chrome);

    // Wheels: dark arches on the body, the four wheel transforms with every set under them.
    const float axleZ = f.L / 2.f - f.R - 0.35f;
    // The order must match the loop's arithmetic: even indices are on the -x side and the first
    // two at the front. Index 2 therefore gives side -1 and z = -axleZ, which is WheelRL.
    const char* names[] = {"WheelFL", "WheelFR", "WheelRL", "WheelRR"};
    auto arch = Paint(Hex("#151515"), 0.1f);
    for (int i = 0; i < 4; ++i) {
        const float side = i % 2 == 0 ? -1.f : 1.f;
        const float z = i < 2 ? axleZ : -axleZ;
        // The disc is 0.14 wider than the wheel, leaving a dark ring of 0.07 around it. The
        // quarter turn about z points its axis sideways, and the offset of 0.004 puts its centre
        // just outside the body's flank.
        AddMesh(body, "WheelArch",
                Mesh::Composite("arch", {Part(PrimitiveType::Cylinder, {},
                                              {2 * f.R + 0.14f, 0.04f, 2 * f.R + 0.14f}, {0, 0, 90})}),
                arch, {side * (f.W / 2.f + 0.004f), f.R, z});
        GameObject* wheel = GameObject::Create(names[i], root);
        wheel->transform()->SetLocalPosition({side * (f.W / 2.f - 0.1f), f.R, z});
        model.wheels.push_back(wheel);
    }
    model.wheelSets = BuildWheelSets(car.wheelSets, f.R, model.wheels);
    model.spoilers = BuildSpoilers(car.spoilers, MountFor(car, f), model.bodyMaterial, body);
    return model;
}

}  // namespace td::content
