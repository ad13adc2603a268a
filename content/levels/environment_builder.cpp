/*
 * Turns one environment's JSON into a tree of game objects: a directional sun, an EnvSetting that
 * carries the look, the scenery, and optionally clouds and a Halloween dressing. BuildEnvironment
 * does the assembly, drawing every colour and ranged number through two small readers that fall
 * back to a default. Several values use an earlier one as their fallback, so the order of the
 * reads matters. RegisterEnvironmentPrefabs wraps the same function in one callback per level
 * type, while other callers can run it directly under a parent of their choice.
 */
#include "content/levels/environment_builder.h"

#include "content/levels/level_data.h"
#include "content/levels/mesh_kit.h"
#include "content/levels/scenery_builders.h"
#include "game/flow/env_setting.h"
#include "game/flow/level_halloween.h"
#include "platform/log.h"
#include "platform/rendering.h"
#include "platform/resources.h"

namespace td::content {

namespace {

// An absent key gives the default silently, while a value that is no string or does not parse is
// logged first. The parse writes into a local, so a failed attempt cannot leak a half-read colour
// to the caller.
Color ReadColor(const Json& data, const char* key, Color def, const std::string& source) {
    const Json* v = data.Find(key);
    if (!v) return def;
    Color c;
    if (!v->IsString() || !Color::TryParseHtml(v->AsString().c_str(), c)) {
        Log::Error("Environments: ", source, ": ", key, " is not a colour \"#RRGGBB\"; default kept");
        return def;
    }
    return c;
}

// Both bounds are inclusive, and a number outside them is replaced by the default, not clamped: an
// intensity of 9 with bounds 0 to 8 and default 1 yields 1, not 8.
float ReadNumber(const Json& data, const char* key, float def, float lo, float hi,
                 const std::string& source) {
    const Json* v = data.Find(key);
    if (!v) return def;
    if (!v->IsNumber() || v->AsNumber() < lo || v->AsNumber() > hi) {
        Log::Error("Environments: ", source, ": ", key, " must be a number from ", lo, " to ", hi,
                   "; default kept");
        return def;
    }
    return static_cast<float>(v->AsNumber());
}

// The Halloween dressing: pumpkins with glowing faces and a few bare trees beside the road.
GameObject* BuildHalloweenDressing(Transform* parent) {
    GameObject* root = GameObject::Create("Halloween", parent);
    auto pumpkin = Paint(Hex("#E8731C"), 0.4f, Hex("#3A1600"));
    auto stalk = Paint(Hex("#3F5A1E"));
    auto bark = Paint(Hex("#2B2320"), 0.1f);
    for (int i = 0; i < 12; ++i) {
        // Even indices go left and odd ones right, 15 to 17 m out and 20 m apart. For i = 4 the
        // pumpkin stands at x = -16, z = 70; the row runs from z = -10 to 210.
        const float side = i % 2 == 0 ? -1.f : 1.f;
        const Vector3 at{side * (15.f + static_cast<float>(i % 3)), 0.f,
                         -10.f + 20.f * static_cast<float>(i)};
        GameObject* p = AddMesh(
            root->transform(), "Pumpkin",
            Mesh::Composite("pumpkin", {Part(PrimitiveType::Sphere, {0, 0.45f, 0}, {1.1f, 0.9f, 1.1f}),
                                        Part(PrimitiveType::Cylinder, {0, 1.0f, 0}, {0.12f, 0.3f, 0.12f})}),
            pumpkin, at);
        // The composite mesh takes a single paint, so its stem would be pumpkin coloured; this box
        // has the same place and extents and covers it in the stalk's colour.
        AddBox(p->transform(), "Stalk", {0, 1.0f, 0}, {0.12f, 0.3f, 0.12f}, stalk);
        // Indices 0, 3, 6 and 9 get a tree, alternating left and right, 3 m further out than their
        // pumpkin. Its y of 2 is half the trunk's height of 4.
        if (i % 3 == 0) {
            GameObject* tree = AddCylinder(root->transform(), "DeadTree", at + Vector3{side * 3.f, 2.f, 2.f},
                                           {0.4f, 4.f, 0.4f}, bark);
            AddBox(tree->transform(), "Branch", {0.6f, 1.2f, 0}, {1.6f, 0.15f, 0.15f}, bark, 30.f);
        }
    }
    return root;
}

// Clouds far ahead in the sky: puffs of a few flattened spheres, bright white, casting no
// shadows, placed the same way every run.
GameObject* BuildClouds(Transform* parent) {
    GameObject* root = GameObject::Create("Clouds", parent);
    auto white = Paint(Hex("#FFFFFF"), 0.f, Hex("#E8EEF4"));
    // A fixed seed and a private generator keep the sky repeatable. The unsigned arithmetic wraps
    // by definition, and the top 24 bits fit a float exactly, so next() stays in [0, 1) and never
    // rounds up to 1.
    uint32_t seed = 12345u;
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
    };
    for (int i = 0; i < 14; ++i) {
        // Braces evaluate left to right, so the three draws go to x, y and z in that order.
        // Adding, removing or reordering a draw changes every later cloud.
        const Vector3 at{-300.f + 46.f * static_cast<float>(i) + 20.f * next(), 28.f + 22.f * next(),
                         380.f + 180.f * next()};
        std::vector<Mesh::Part> puffs;
        // As next() stays below 1, this gives 3, 4 or 5 puffs.
        const int count = 3 + static_cast<int>(next() * 3.f);
        for (int p = 0; p < count; ++p) {
            // Puffs are at least 24 wide but only 16 apart, so neighbours overlap into one cloud.
            // With three of them the centres lie at x = -24, -8 and 8.
            const float w = 24.f + 18.f * next();
            puffs.push_back(Part(PrimitiveType::Sphere,
                                 {(static_cast<float>(p) - count / 2.f) * 16.f, 4.f * next(), 6.f * next()},
                                 {w, w * 0.45f, w * 0.6f}));
        }
        GameObject* cloud = AddMesh(root->transform(), "Cloud",
                                    Mesh::Composite("cloud" + std::to_string(i), puffs), white, at);
        if (auto* r = cloud->GetComponent<MeshRenderer>()) {
            r->shadowCastingMode = ShadowCastingMode::Off;
            r->receiveShadows = false;
        }
    }
    return root;
}

}  // namespace

GameObject* BuildEnvironment(const Json& data, const std::string& source, Transform* parent) {
    GameObject* root = GameObject::Create(data.GetString("name", "Environment"), parent);
    int type = static_cast<int>(data.GetInt("levelType", 0));
    // The type selects the scenery, so an unknown one is replaced by 0 here, before BuildScenery
    // sees it.
    if (type < 0 || type >= kLevelTypeCount) {
        Log::Error("Environments: ", source, ": levelType ", type, " is not 0..6; the pillars are used");
        type = 0;
    }

    // The sun.
    static const Json kNone;
    // Both choices are existing objects, so the reference binds without a copy; the empty one is
    // static and outlives it. With no "light" entry, the reads below run on that empty value.
    const Json& light = data.Find("light") ? *data.Find("light") : kNone;
    GameObject* sunObject = GameObject::Create("Sun", root->transform());
    Light* sun = sunObject->AddComponent<Light>();
    sun->type = LightType::Directional;
    sun->color = ReadColor(light, "color", Color::white(), source);
    sun->intensity = ReadNumber(light, "intensity", 1.f, 0.f, 8.f, source);
    sun->shadows = LightShadows::Soft;
    sun->shadowStrength = 0.75f;
    // Only an array of exactly three entries is used as Euler angles; an absent rotation or one of
    // another shape gets the fixed slant below.
    if (const Json* rot = light.Find("rotation"); rot && rot->IsArray() && rot->Size() == 3) {
        sunObject->transform()->SetEulerAngles({static_cast<float>(rot->At(0).AsNumber()),
                                                static_cast<float>(rot->At(1).AsNumber()),
                                                static_cast<float>(rot->At(2).AsNumber())});
    } else {
        sunObject->transform()->SetEulerAngles({50, -30, 0});
    }

    // Its look.
    EnvSetting* env = root->AddComponent<EnvSetting>();
    // The component's own initial values serve as the defaults, so it has to be added before these
    // reads. The two Halloween colours fall back to the ordinary colours just read, so each must
    // stay after its counterpart.
    env->fogColor = ReadColor(data, "fogColor", env->fogColor, source);
    env->HolloweenfogColor = ReadColor(data, "HolloweenfogColor", env->fogColor, source);
    env->fogDensity = ReadNumber(data, "fogDensity", env->fogDensity, 0.f, 1.f, source);
    env->ambientColor = ReadColor(data, "ambientColor", env->ambientColor, source);
    env->HalloweenambientColor = ReadColor(data, "HalloweenambientColor", env->ambientColor, source);
    env->isNightTheme = data.GetBool("isNightTheme", false);
    env->shadowDistance = ReadNumber(data, "shadowDistance", env->shadowDistance, 0.f, 1000.f, source);
    if (const std::string sky = data.GetString("skybox"); !sky.empty())
        env->skybox = Resources::Load<Material>(sky);
    if (const std::string preset = data.GetString("postProcessingPreset"); !preset.empty())
        env->postProcessingPreset = Resources::Load<PostProcessProfile>(preset);

    // What stands around the course.
    const Json* palette = data.Find("palette");
    BuildScenery(type, root->transform(), palette ? *palette : Json());
    // Relies on isNightTheme having been read above; a night sky gets no clouds.
    if (!env->isNightTheme) BuildClouds(root->transform());

    if (data.GetBool("halloween", false)) {
        GameObject* dressing = BuildHalloweenDressing(root->transform());
        LevelHalloween* halloween = root->AddComponent<LevelHalloween>();
        // The component holds the dressing itself, and EnvSetting holds the component, so the
        // hidden object can be reached without a search by name.
        halloween->Asset = dressing;
        dressing->SetActive(false);  // shown under the remote switch
        env->LevelHalloween = halloween;
    }
    return root;
}

void RegisterEnvironmentPrefabs() {
    for (int t = 0; t < kLevelTypeCount; ++t) {
        // The path is both the resource key and the source named in log messages. The callback
        // captures it by value because it is kept after this iteration's string is gone.
        const std::string path = "AllEnvironments/" + std::to_string(t) + "/Environment" + std::to_string(t);
        Resources::RegisterPrefab(path, [path](const Json& data) { return BuildEnvironment(data, path); });
    }
}

}  // namespace td::content
