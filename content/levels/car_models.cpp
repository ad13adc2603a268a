#include "content/levels/car_models.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "content/levels/mesh_kit.h"
#include "platform/json.h"
#include "platform/log.h"
#include "platform/resources.h"

namespace td::content {

namespace {

// How a style shapes the cabin: its length as a share of the car, its centre along the car
// (share of the length, + forward) and how much of the height the lower body takes.
struct Style {
    const char* name;
    float cabinLength, cabinCenter, bodyShare;
};
constexpr Style kStyles[] = {
    {"hatch", 0.55f, -0.08f, 0.52f}, {"sedan", 0.45f, -0.05f, 0.55f}, {"taxi", 0.45f, -0.05f, 0.55f},
    {"sports", 0.38f, -0.12f, 0.6f}, {"suv", 0.62f, -0.1f, 0.55f},   {"pickup", 0.3f, 0.05f, 0.55f},
    {"van", 0.82f, -0.06f, 0.45f},   {"muscle", 0.38f, -0.1f, 0.58f},
};

const Style* FindStyle(const std::string& name) {
    for (const Style& s : kStyles)
        if (name == s.name) return &s;
    return nullptr;
}

bool ReadFloat(const Json& entry, const char* key, float& out, float lo, float hi) {
    const Json* v = entry.Find(key);
    if (!v) return true;
    if (!v->IsNumber() || v->AsNumber() < lo || v->AsNumber() > hi) return false;
    out = static_cast<float>(v->AsNumber());
    return true;
}

}  // namespace

std::vector<CarModelData> ParseCarModels(const std::string& text, const std::string& label, std::string& error) {
    std::string parseError;
    std::optional<Json> doc = Json::Parse(text, &parseError);
    if (!doc) {
        error = label + ": not valid JSON: " + parseError;
        return {};
    }
    const Json* cars = doc->Find("cars");
    if (!cars || !cars->IsArray() || cars->Size() == 0) {
        error = label + ": cars: expected a list of cars";
        return {};
    }
    std::vector<CarModelData> out;
    for (size_t i = 0; i < cars->Size(); ++i) {
        const Json& e = cars->At(i);
        const std::string entry = label + ": cars[" + std::to_string(i) + "]";
        CarModelData car;
        if (!e.IsObject() || e.GetInt("id", -1) != static_cast<int64_t>(i)) {
            error = entry + ": id must equal the car's position " + std::to_string(i);
            return {};
        }
        car.id = static_cast<int>(i);
        car.name = e.GetString("name", "Car" + std::to_string(i));
        car.style = e.GetString("style", "hatch");
        if (!FindStyle(car.style)) {
            error = entry + ": unknown style '" + car.style + "'";
            return {};
        }
        for (auto [key, target] : {std::pair{"body", &car.body}, std::pair{"cabin", &car.cabin}, std::pair{"trim", &car.trim}}) {
            if (const Json* v = e.Find(key); v && !(v->IsString() && Color::TryParseHtml(v->AsString().c_str(), *target))) {
                error = entry + ": " + key + ": expected a colour \"#RRGGBB\"";
                return {};
            }
        }
        const struct {
            const char* key;
            float* target;
            float lo, hi;
        } numbers[] = {{"length", &car.length, 2.5f, 8.f},        {"width", &car.width, 1.2f, 3.f},
                       {"height", &car.height, 0.9f, 3.f},        {"wheelRadius", &car.wheelRadius, 0.2f, 0.7f},
                       {"mass", &car.mass, 300.f, 5000.f},        {"maxEngineTorque", &car.maxEngineTorque, 10.f, 3000.f},
                       {"brakeTorque", &car.brakeTorque, 10.f, 20000.f},
                       {"handbrakeTorque", &car.handbrakeTorque, 0.f, 20000.f}, {"topSpeed", &car.topSpeed, 5.f, 300.f},
                       {"cameraDistance", &car.cameraDistance, 2.f, 30.f}, {"cameraHeight", &car.cameraHeight, 0.5f, 20.f},
                       {"hitIntensity", &car.hitIntensity, 0.f, 5.f}};
        for (const auto& n : numbers) {
            if (!ReadFloat(e, n.key, *n.target, n.lo, n.hi)) {
                std::ostringstream range;
                range << entry << ": " << n.key << ": expected a number from " << n.lo << " to " << n.hi;
                error = range.str();
                return {};
            }
        }
        out.push_back(car);
    }
    return out;
}

std::vector<CarModelData> LoadCarModels() {
    const std::filesystem::path path = std::filesystem::path(Resources::root()).parent_path() / "cars" / "player_cars.json";
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::Error("Cars: cars/player_cars.json: cannot read ", path.string());
        return {};
    }
    std::ostringstream text;
    text << in.rdbuf();
    std::string error;
    auto cars = ParseCarModels(text.str(), "cars/player_cars.json", error);
    if (cars.empty()) Log::Error("Cars: ", error);
    return cars;
}

CarModel BuildCarModel(const CarModelData& car, Transform* parent) {
    const Style& style = *FindStyle(car.style);
    CarModel model;
    model.root = GameObject::Create(car.name, parent);
    Transform* root = model.root->transform();

    const float L = car.length, W = car.width, H = car.height, R = car.wheelRadius;
    const float floorY = R * 0.55f;
    const float bodyTop = floorY + (H - floorY) * style.bodyShare;
    const float cabinLen = L * style.cabinLength;
    const float cabinZ = L * style.cabinCenter;

    model.bodyMaterial = Paint(car.body, 0.75f);
    model.bodyMaterial->name = car.name + " Body";
    auto cabinPaint = car.cabin == car.body ? model.bodyMaterial : Paint(car.cabin, 0.6f);
    auto trim = Paint(car.trim, 0.4f);
    auto glass = Paint(Hex("#1D2733"), 0.95f);
    auto chrome = Paint(Hex("#D0D4D8"), 0.9f);
    auto tyre = Paint(Hex("#1A1A1A"), 0.15f);
    auto rim = Paint(Hex("#BFC5CC"), 0.8f);

    // Body: the lower shell with rounded-looking bumpers and a cabin with its glass.
    std::vector<Mesh::Part> shell = {
        Part(PrimitiveType::Cube, {0, (floorY + bodyTop) / 2.f, 0}, {W, bodyTop - floorY, L - 0.3f}),
        Part(PrimitiveType::Capsule, {0, (floorY + bodyTop) / 2.f, L / 2.f - 0.18f}, {bodyTop - floorY, W - 0.1f, 0.36f}, {0, 0, 90}),
        Part(PrimitiveType::Capsule, {0, (floorY + bodyTop) / 2.f, -L / 2.f + 0.18f}, {bodyTop - floorY, W - 0.1f, 0.36f}, {0, 0, 90}),
    };
    model.body = AddMesh(root, "Body", Mesh::Composite(car.name + " body", shell), model.bodyMaterial);
    Transform* body = model.body->transform();
    AddBox(body, "Cabin", {0, (bodyTop + H) / 2.f, cabinZ}, {W * 0.86f, H - bodyTop, cabinLen}, cabinPaint);
    AddBox(body, "Windscreen", {0, (bodyTop + H) / 2.f, cabinZ + cabinLen / 2.f + 0.01f}, {W * 0.78f, (H - bodyTop) * 0.8f, 0.04f}, glass);
    AddBox(body, "RearWindow", {0, (bodyTop + H) / 2.f, cabinZ - cabinLen / 2.f - 0.01f}, {W * 0.74f, (H - bodyTop) * 0.7f, 0.04f}, glass);
    for (float s : {-1.f, 1.f})
        AddBox(body, "SideWindows", {s * (W * 0.43f + 0.01f), (bodyTop + H) / 2.f + 0.02f, cabinZ}, {0.04f, (H - bodyTop) * 0.65f, cabinLen * 0.85f}, glass);
    AddBox(body, "FrontBumper", {0, floorY + 0.12f, L / 2.f}, {W * 0.95f, 0.22f, 0.18f}, trim);
    AddBox(body, "RearBumper", {0, floorY + 0.12f, -L / 2.f}, {W * 0.95f, 0.22f, 0.18f}, trim);
    AddBox(body, "Grille", {0, bodyTop - 0.2f, L / 2.f + 0.02f}, {W * 0.4f, 0.16f, 0.04f}, chrome);
    for (float s : {-1.f, 1.f}) AddBox(body, "Mirror", {s * (W / 2.f + 0.08f), bodyTop + 0.1f, cabinZ + cabinLen / 2.f - 0.15f}, {0.16f, 0.12f, 0.22f}, trim);

    // The style's own details.
    if (car.style == "taxi") {
        AddBox(body, "TaxiSign", {0, H + 0.12f, cabinZ}, {0.7f, 0.22f, 0.3f}, Paint(Hex("#FFFFFF"), 0.3f, Hex("#FFE066")));
        AddBox(body, "Checker", {0, bodyTop - 0.15f, 0}, {W + 0.02f, 0.12f, L * 0.55f}, Paint(Hex("#111111")));
    } else if (car.style == "sports") {
        AddBox(body, "Spoiler", {0, bodyTop + 0.3f, -L / 2.f + 0.25f}, {W * 0.9f, 0.06f, 0.35f}, trim);
        for (float s : {-0.7f, 0.7f}) AddBox(body, "SpoilerPost", {s * W * 0.5f, bodyTop + 0.15f, -L / 2.f + 0.25f}, {0.06f, 0.3f, 0.1f}, trim);
    } else if (car.style == "suv") {
        AddBox(body, "RoofRack", {0, H + 0.06f, cabinZ}, {W * 0.8f, 0.08f, cabinLen * 0.8f}, trim);
        AddCylinder(body, "SpareWheel", {0, (floorY + bodyTop) / 2.f + 0.1f, -L / 2.f - 0.12f}, {R * 1.8f, 0.22f, R * 1.8f}, tyre)
            ->transform()->SetLocalEulerAngles({90, 0, 0});
    } else if (car.style == "pickup") {
        const float bedLen = L * 0.38f;
        for (float s : {-1.f, 1.f}) AddBox(body, "BedSide", {s * (W / 2.f - 0.05f), bodyTop + 0.2f, -L / 2.f + bedLen / 2.f + 0.1f}, {0.1f, 0.4f, bedLen}, model.bodyMaterial);
        AddBox(body, "Tailgate", {0, bodyTop + 0.2f, -L / 2.f + 0.12f}, {W - 0.1f, 0.4f, 0.1f}, model.bodyMaterial);
    } else if (car.style == "muscle") {
        AddBox(body, "HoodScoop", {0, bodyTop + 0.08f, L * 0.25f}, {0.5f, 0.16f, 0.7f}, trim);
        for (float s : {-0.18f, 0.18f}) AddBox(body, "Stripe", {s, H + 0.005f, 0}, {0.2f, 0.01f, cabinLen}, trim);
        for (float s : {-0.18f, 0.18f}) AddBox(body, "HoodStripe", {s, bodyTop + 0.005f, L * 0.3f}, {0.2f, 0.01f, L * 0.35f}, trim);
    } else if (car.style == "van") {
        AddBox(body, "SlidingDoorLine", {W / 2.f + 0.005f, (bodyTop + H) / 2.f - 0.2f, -0.2f}, {0.01f, H - bodyTop, 0.04f}, trim);
    }

    // Lights: headlights glow and light the road at night; brake lights at the back.
    model.headLights = GameObject::Create("HeadLights", root);
    auto lamp = Paint(Hex("#FFF7D6"), 0.9f, Hex("#FFF1B8"));
    for (float s : {-1.f, 1.f}) {
        AddBox(model.headLights->transform(), "Lamp", {s * W * 0.34f, bodyTop - 0.15f, L / 2.f + 0.03f}, {0.34f, 0.14f, 0.05f}, lamp);
        GameObject* beam = GameObject::Create("Beam", model.headLights->transform());
        beam->transform()->SetLocalPosition({s * W * 0.34f, bodyTop - 0.15f, L / 2.f + 0.1f});
        beam->transform()->SetLocalEulerAngles({8, 0, 0});
        Light* l = beam->AddComponent<Light>();
        l->type = LightType::Spot;
        l->color = Hex("#FFF1C9");
        l->intensity = 2.2f;
        l->range = 28.f;
        l->spotAngle = 55.f;
    }
    // Day lamps stay on the body; the headlights object is the night switch.
    for (float s : {-1.f, 1.f}) AddBox(body, "DayLamp", {s * W * 0.34f, bodyTop - 0.15f, L / 2.f + 0.02f}, {0.3f, 0.1f, 0.04f}, chrome);
    model.brakeLights = GameObject::Create("BrakeLights", root);
    for (float s : {-1.f, 1.f})
        AddBox(model.brakeLights->transform(), "Lamp", {s * W * 0.36f, bodyTop - 0.15f, -L / 2.f - 0.03f}, {0.34f, 0.16f, 0.05f},
               Paint(Hex("#FF0A0A"), 0.2f, Hex("#FF0000")));
    model.reverseLights = GameObject::Create("ReverseLights", root);
    for (float s : {-1.f, 1.f})
        AddBox(model.reverseLights->transform(), "Lamp", {s * W * 0.18f, bodyTop - 0.15f, -L / 2.f - 0.03f}, {0.16f, 0.12f, 0.05f},
               Paint(Hex("#FFFFFF"), 0.6f, Hex("#E8E8E8")));
    model.reverseLights->SetActive(false);
    for (float s : {-1.f, 1.f}) AddBox(body, "TailLamp", {s * W * 0.36f, bodyTop - 0.15f, -L / 2.f - 0.02f}, {0.3f, 0.12f, 0.04f}, Paint(Hex("#7A1010"), 0.5f));

    // Wheels: a tyre with its rim, turned to roll about x.
    const float axleZ = L / 2.f - R - 0.35f;
    const char* names[] = {"WheelFL", "WheelFR", "WheelRL", "WheelRR"};
    for (int i = 0; i < 4; ++i) {
        const float x = (i % 2 == 0 ? -1.f : 1.f) * (W / 2.f - 0.12f);
        const float z = i < 2 ? axleZ : -axleZ;
        GameObject* wheel = GameObject::Create(names[i], root);
        wheel->transform()->SetLocalPosition({x, R, z});
        auto tyreMesh = Mesh::Composite("tyre", {Part(PrimitiveType::Cylinder, {}, {2 * R, 0.24f, 2 * R}, {0, 0, 90})});
        GameObject* t = AddMesh(wheel->transform(), "Tyre", tyreMesh, tyre);
        AddMesh(t->transform(), "Rim", Mesh::Composite("rim", {Part(PrimitiveType::Cylinder, {(i % 2 == 0 ? -1.f : 1.f) * 0.01f, 0, 0}, {1.3f * R, 0.25f, 1.3f * R}, {0, 0, 90})}), rim);
        model.wheels.push_back(wheel);
    }
    return model;
}

}  // namespace td::content
