/*
 * Turns the steering wheel JSON into a catalogue, and one catalogue entry into a model.
 * LoadSteeringWheels fetches the text and passes it to ParseSteeringWheels, which runs each entry
 * and the turbo look through ParseSteer. The first bad value ends the parse with an empty
 * catalogue, so a caller gets the whole list or nothing. BuildSteeringWheelModel works from a
 * single look and relies on the shape and spoke count having been checked; its rim and spokes both
 * take their points from RimPoint, so they meet on either shape.
 */
#include "content/levels/steering_wheels.h"

#include <cmath>
#include <optional>

#include "content/levels/car_models.h"
#include "content/levels/mesh_kit.h"
#include "platform/json.h"
#include "platform/log.h"

namespace td::content {

namespace {

// A missing key counts as success and leaves `out` at its default; only a value that is present
// and not a readable colour fails.
bool ReadColor(const Json& e, const char* key, Color& out) {
    const Json* v = e.Find(key);
    return !v || (v->IsString() && Color::TryParseHtml(v->AsString().c_str(), out));
}

bool ReadCount(const Json& e, const char* key, int& out, int lo, int hi) {
    const Json* v = e.Find(key);
    if (!v) return true;
    // The range is checked before the cast to int, so a number too large for int is refused and
    // not cut to a wrong one.
    if (!v->IsInteger() || v->AsInt() < lo || v->AsInt() > hi) return false;
    out = static_cast<int>(v->AsInt());
    return true;
}

// One look (and, for a tile, its price); false with `error` naming the entry and key.
bool ParseSteer(const Json& e, const std::string& entry, SteeringWheelData& s, std::string& error) {
    if (!e.IsObject()) {
        error = entry + ": expected an object";
        return false;
    }
    // The fallback is the name the caller has already put in `s`, so it must be set before this
    // call.
    s.name = e.GetString("name", s.name);
    s.shape = e.GetString("shape", "round");
    if (s.shape != "round" && s.shape != "flat") {
        error = entry + ": shape: expected \"round\" or \"flat\"";
        return false;
    }
    for (auto [key, target] : {std::pair{"rim", &s.rim}, std::pair{"spoke", &s.spoke},
                               std::pair{"hub", &s.hub}, std::pair{"gear", &s.gear}}) {
        if (!ReadColor(e, key, *target)) {
            error = entry + ": " + key + ": expected a colour \"#RRGGBB\"";
            return false;
        }
    }
    // ReadColor accepts a missing marker too, so presence is recorded separately; without it the
    // default marker colour would look like a chosen one.
    s.hasMarker = e.Contains("marker");
    if (!ReadColor(e, "marker", s.marker)) {
        error = entry + ": marker: expected a colour \"#RRGGBB\"";
        return false;
    }
    s.glow = e.GetBool("glow", false);
    if (!ReadCount(e, "spokes", s.spokes, 2, 4)) {
        error = entry + ": spokes: expected 2, 3 or 4";
        return false;
    }
    const std::string price = e.GetString("priceType", "Coins");
    if (price == "Coins") {
        s.priceType = SteerPrice::Coins;
    } else if (price == "Videos") {
        s.priceType = SteerPrice::Videos;
    } else if (price == "Vip") {
        s.priceType = SteerPrice::Vip;
    } else {
        error = entry + ": priceType: expected \"Coins\", \"Videos\" or \"Vip\"";
        return false;
    }
    // All four counts are checked whatever the price type, and a missing one stays 0, so the turbo
    // look can leave them out.
    for (auto [key, target] : {std::pair{"coins_required", &s.coins_required},
                               std::pair{"NewCoins_required", &s.NewCoins_required},
                               std::pair{"videos_required", &s.videos_required},
                               std::pair{"Oldvideos_required", &s.Oldvideos_required}}) {
        if (!ReadCount(e, key, *target, 0, 100000000)) {
            error = entry + ": " + key + ": expected a whole number from 0";
            return false;
        }
    }
    return true;
}

// The rim's centre line: a circle of radius 1, its bottom cut flat for the "flat" shape.
Vector3 RimPoint(const std::string& shape, float angleDeg) {
    const float a = angleDeg * Mathf::Deg2Rad;
    Vector3 p{std::cos(a), std::sin(a), 0};
    // Only y is limited, so the points below the cut keep their x and line up along y = -0.8. At
    // 240 degrees (-0.5, -0.87) becomes (-0.5, -0.8).
    if (shape == "flat" && p.y < -0.8f) p.y = -0.8f;
    return p;
}

// The angles of the spokes (0 = right, counter-clockwise).
std::vector<float> SpokeAngles(int spokes) {
    // Each set mirrors about the vertical, as 192 = 180 + 12 does for -12. Any count other than 2
    // or 4 gets the three-spoke set, which is why ParseSteer limits the range.
    if (spokes == 2) return {-12.f, 192.f};
    if (spokes == 4) return {-25.f, 205.f, 245.f, 295.f};
    return {-10.f, 190.f, 270.f};
}

}  // namespace

SteeringWheelCatalogue ParseSteeringWheels(const std::string& text, const std::string& label,
                                           std::string& error) {
    std::string parseError;
    std::optional<Json> doc = Json::Parse(text, &parseError);
    if (!doc) {
        error = label + ": not valid JSON: " + parseError;
        return {};
    }
    const Json* list = doc->Find("steers");
    if (!list || !list->IsArray() || list->Size() == 0) {
        error = label + ": steers: expected a list of steering wheels";
        return {};
    }
    SteeringWheelCatalogue out;
    for (size_t i = 0; i < list->Size(); ++i) {
        const std::string entry = label + ": steers[" + std::to_string(i) + "]";
        SteeringWheelData s;
        s.id = static_cast<int>(i);
        s.name = "Steer" + std::to_string(i);
        // A missing id reads as -1 and so never matches a position.
        if (list->At(i).GetInt("id", -1) != static_cast<int64_t>(i)) {
            error = entry + ": id must equal the steering wheel's position " + std::to_string(i);
            return {};
        }
        if (!ParseSteer(list->At(i), entry, s, error)) return {};
        out.steers.push_back(s);
    }
    const Json* turbo = doc->Find("turbo");
    out.turbo.name = "Turbo";
    if (!turbo || !ParseSteer(*turbo, label + ": turbo", out.turbo, error)) {
        // ParseSteer has not run when the turbo entry is missing, so the message is set here;
        // otherwise its own stays.
        if (!turbo) error = label + ": turbo: expected the turbo look";
        return {};
    }
    return out;
}

SteeringWheelCatalogue LoadSteeringWheels() {
    const std::optional<std::string> text = ReadCarsAsset("steering_wheels.json");
    if (!text) return {};
    std::string error;
    SteeringWheelCatalogue out = ParseSteeringWheels(*text, "cars/steering_wheels.json", error);
    // An empty list marks failure reliably, because the parser refuses a file with no steering
    // wheels.
    if (out.steers.empty()) Log::Error("Cars: ", error);
    return out;
}

std::string SteeringWheelPicturePath(int id) {
    return "SteerData/Steer" + std::to_string(id);
}
std::string TurboSteeringWheelPicturePath() {
    return "SteerData/Turbo";
}

GameObject* BuildSteeringWheelModel(const SteeringWheelData& look, Transform* parent) {
    GameObject* root = GameObject::Create(look.name, parent);
    constexpr float kThickness = 0.2f;
    constexpr int kSegments = 36;
    // The rim: a capsule along each segment of its centre line; the marker's segments apart.
    std::vector<Mesh::Part> rim, marker;
    for (int k = 0; k < kSegments; ++k) {
        const float a0 = 360.f * static_cast<float>(k) / kSegments,
                    a1 = 360.f * static_cast<float>(k + 1) / kSegments;
        const Vector3 p0 = RimPoint(look.shape, a0), p1 = RimPoint(look.shape, a1);
        const Vector3 along = p1 - p0;
        const float length = along.magnitude();
        if (length < 1e-4f) continue;
        // The capsule stands along y, so its turn is the segment's direction less 90 degrees: the
        // first segment, from 0 to 10 degrees, points at 95 and is rolled by 5. The added
        // thickness makes the rounded ends overlap at the joints.
        const float roll = std::atan2(along.y, along.x) * Mathf::Rad2Deg - 90.f;
        Mesh::Part part = Part(PrimitiveType::Capsule, (p0 + p1) * 0.5f,
                               {kThickness, length + kThickness, kThickness * 1.1f}, {0, 0, roll});
        // Adding 5, half of a 10 degree segment, gives its middle. Only the middles at 85 and 95
        // lie within 12 of the top, so the marker covers 80 to 100 degrees. The 5 depends on
        // kSegments being 36.
        const bool top = std::fabs(a0 + 5.f - 90.f) < 12.f;
        (look.hasMarker && top ? marker : rim).push_back(part);
    }
    const Color emission = look.glow ? Scaled(look.rim, 0.8f) : Color::black();
    AddMesh(root->transform(), "Rim", Mesh::Composite("rim", std::move(rim)),
            Paint(look.rim, 0.55f, emission));
    if (!marker.empty())
        AddMesh(root->transform(), "Marker", Mesh::Composite("marker", std::move(marker)),
                Paint(look.marker, 0.5f));
    // Spokes from the hub to the rim, a little behind its front.
    std::vector<Mesh::Part> spokes;
    for (float angle : SpokeAngles(look.spokes)) {
        const Vector3 end = RimPoint(look.shape, angle);
        const float length = end.magnitude() - 0.05f;
        // The direction comes from the rim point, not from the angle, because the flat cut shifts
        // it: the spoke at 245 degrees then points at about 242.
        const Vector3 dir = end.normalized();
        const float roll = std::atan2(dir.y, dir.x) * Mathf::Rad2Deg - 90.f;
        std::vector<Mesh::Part> bar = RoundedBoxParts({}, {0.22f, length, 0.08f}, 0.035f);
        const Quaternion turn = Quaternion::Euler({0, 0, roll});
        for (Mesh::Part& p : bar) {
            // The bar is built upright at the origin, so each part is turned about it first and
            // then moved out by half the length. Turning only the rotations would leave the
            // rounded parts out of place.
            p.center = dir * (length / 2.f) + Vector3{0, 0, 0.04f} + turn * p.center;
            p.rotation = turn * p.rotation;
        }
        spokes.insert(spokes.end(), bar.begin(), bar.end());
    }
    AddMesh(root->transform(), "Spokes", Mesh::Composite("spokes", std::move(spokes)),
            Paint(look.spoke, 0.6f));
    // The hub: a boss facing the driver with a badge.
    GameObject* hub = AddMesh(
        root->transform(), "Hub",
        Mesh::Composite("hub", {Part(PrimitiveType::Cylinder, {}, {0.62f, 0.16f, 0.62f}, {90, 0, 0})}),
        Paint(look.hub, 0.6f));
    // The hub's front is at z -0.08 and the badge reaches -0.095, so it stands slightly proud of
    // the hub.
    AddMesh(hub->transform(), "Badge",
            Mesh::Composite(
                "badge", {Part(PrimitiveType::Cylinder, {0, 0, -0.085f}, {0.26f, 0.02f, 0.26f}, {90, 0, 0})}),
            Paint(Hex("#E8ECF0"), 0.9f));
    return root;
}

}  // namespace td::content
