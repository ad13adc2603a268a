#include "content/levels/course_builder.h"

#include <cmath>

#include "content/levels/hazard_builders.h"
#include "content/levels/mesh_kit.h"
#include "content/levels/scenery_builders.h"
#include "game/driving/rotate.h"
#include "game/flow/car_position.h"
#include "game/flow/end_level_location.h"
#include "game/flow/level.h"
#include "game/rewards/game_resource.h"
#include "platform/animation.h"
#include "platform/physics.h"

namespace td::content {

namespace {

constexpr float kRoadThickness = 1.f;

// One strip of road: a solid slab whose top is the road surface, asphalt, a centre line and kerbs.
void BuildRoadStrip(const RoadData& strip, int index, Transform* parent, const std::shared_ptr<Material>& asphalt,
                    const std::shared_ptr<Material>& line, const std::shared_ptr<Material>& kerb) {
    Vector3 along = strip.to - strip.from;
    along.y = 0;
    const float length = along.magnitude();
    const float yaw = std::atan2(along.x, along.z) * Mathf::Rad2Deg;
    GameObject* go = GameObject::Create("Road" + std::to_string(index), parent);
    go->transform()->SetLocalPosition((strip.from + strip.to) * 0.5f);
    go->transform()->SetLocalEulerAngles({0, yaw, 0});
    AddBox(go->transform(), "Asphalt", {0, -kRoadThickness / 2.f, 0}, {strip.width, kRoadThickness, length}, asphalt);
    auto* slab = go->AddComponent<BoxCollider>();
    slab->center = {0, -kRoadThickness / 2.f, 0};
    slab->size = {strip.width, kRoadThickness, length};
    // The dashes of the centre line are one mesh, and so are the two kerbs.
    std::vector<Mesh::Part> dashes;
    for (int i = 0; i < static_cast<int>(length / 4.f); ++i)
        dashes.push_back(Part(PrimitiveType::Cube, {0, 0.005f, -length / 2.f + 2.f + 4.f * static_cast<float>(i)}, {0.18f, 0.01f, 2.f}));
    if (!dashes.empty()) AddMesh(go->transform(), "CentreLine", Mesh::Composite("centre line", dashes), line);
    AddMesh(go->transform(), "Kerbs",
            Mesh::Composite("kerbs", {Part(PrimitiveType::Cube, {-(strip.width / 2.f - 0.15f), 0.005f, 0}, {0.3f, 0.01f, length}),
                                      Part(PrimitiveType::Cube, {strip.width / 2.f - 0.15f, 0.005f, 0}, {0.3f, 0.01f, length})}),
            kerb);
}

void BuildFinish(const LevelData& level, Transform* parent) {
    GameObject* finish = GameObject::Create(kFinishName, parent);
    finish->tag = "Finish";
    finish->transform()->SetLocalPosition(level.finishPosition);
    const Vector3 size = level.finishSize;
    auto* trigger = finish->AddComponent<BoxCollider>();
    trigger->isTrigger = true;
    trigger->center = {0, size.y / 2.f, 0};
    trigger->size = size;
    // A glowing parking bay with a chequered line and an arch over it.
    auto glow = Paint(Hex("#2ECC71"), 0.4f, Hex("#0E6B35"));
    auto white = Paint(Hex("#FFFFFF"), 0.4f);
    auto black = Paint(Hex("#111111"), 0.4f);
    for (float s : {-1.f, 1.f}) AddBox(finish->transform(), "BayLine", {s * size.x / 2.f, 0.01f, 0}, {0.2f, 0.02f, size.z}, glow);
    AddBox(finish->transform(), "BayLine", {0, 0.01f, size.z / 2.f}, {size.x, 0.02f, 0.2f}, glow);
    std::vector<Mesh::Part> squares[2];
    for (int i = 0; i < static_cast<int>(size.x / 0.5f); ++i)
        for (int row = 0; row < 2; ++row)
            squares[(i + row) % 2].push_back(Part(PrimitiveType::Cube,
                                                  {-size.x / 2.f + 0.25f + 0.5f * static_cast<float>(i), 0.012f,
                                                   -size.z / 2.f + 0.25f + 0.5f * static_cast<float>(row)},
                                                  {0.5f, 0.02f, 0.5f}));
    AddMesh(finish->transform(), "ChequerWhite", Mesh::Composite("chequer", squares[0]), white);
    AddMesh(finish->transform(), "ChequerBlack", Mesh::Composite("chequer", squares[1]), black);
    for (float s : {-1.f, 1.f}) AddBox(finish->transform(), "ArchPost", {s * (size.x / 2.f + 0.3f), 2.f, size.z / 2.f}, {0.3f, 4.f, 0.3f}, glow);
    AddBox(finish->transform(), "ArchTop", {0, 4.1f, size.z / 2.f}, {size.x + 0.9f, 0.4f, 0.3f}, glow);
    // The burst shown when the car arrives.
    GameObject* particle = GameObject::Create("levelCompleteParticle", finish->transform());
    particle->transform()->SetLocalPosition({0, 0.5f, 0});
    particle->transform()->SetLocalEulerAngles({-90, 0, 0});
    auto* ps = particle->AddComponent<ParticleSystem>();
    ps->loop = false;
    ps->duration = 1.5f;
    ps->startLifetime = 1.5f;
    ps->startSpeed = 9.f;
    ps->startSize = 0.25f;
    ps->startColor = Hex("#FFD54A");
    ps->gravityModifier = 1.f;
    ps->rateOverTime = 0.f;
    ps->bursts.push_back({0.f, 80});
    ps->shapeAngle = 35.f;
    particle->SetActive(false);
}

void BuildCoin(const CoinData& coin, int index, Transform* parent, const std::shared_ptr<Mesh>& mesh,
               const std::shared_ptr<Material>& gold, GameObject* coinParticle) {
    GameObject* go = AddMesh(parent, "Coin" + std::to_string(index), mesh, gold, coin.position + Vector3{0, 0.9f, 0});
    auto* trigger = go->AddComponent<SphereCollider>();
    trigger->isTrigger = true;
    trigger->radius = 0.7f;
    go->AddComponent<Rotate>();  // coins spin where they stand
    auto* resource = go->AddComponent<GameResource>();
    resource->value = coin.value;
    if (coinParticle) resource->coinParticle = coinParticle;
}

}  // namespace

bool HasGroundAround(int levelType) { return levelType != 1 && levelType != 4; }

GameObject* BuildCourse(const LevelData& level, Transform* parent, GameObject* coinParticle) {
    GameObject* root = GameObject::Create(level.name, parent);
    auto* marker = root->AddComponent<Level>();
    marker->levelType = static_cast<LevelType>(level.levelType);
    marker->isBonusLevel = level.isBonusLevel;

    // The road and, where the place has it, solid ground around it.
    GameObject* road = GameObject::Create("Road", root->transform());
    const bool night = level.levelType == kNightLevelType;
    auto asphalt = Paint(Hex(night ? "#2A2D33" : "#3C4048"), night ? 0.45f : 0.2f);
    auto line = Paint(Hex("#F2F2F2"), 0.3f, night ? Hex("#404040") : Color::black());
    auto kerb = Paint(Hex("#F0C419"), 0.3f);
    for (size_t i = 0; i < level.road.size(); ++i) BuildRoadStrip(level.road[i], static_cast<int>(i), road->transform(), asphalt, line, kerb);
    if (HasGroundAround(level.levelType)) {
        GameObject* ground = GameObject::Create("Ground", root->transform());
        auto* slab = ground->AddComponent<BoxCollider>();
        slab->center = {0, -kRoadThickness / 2.f - 0.02f, (kCourseNearZ + kCourseFarZ) / 2.f};
        slab->size = {2.f * kCourseHalfWidth + 60.f, kRoadThickness, kCourseFarZ - kCourseNearZ + 60.f};
    }
    // Whatever falls off the course loses the level.
    GameObject* fall = GameObject::Create("FallZone", root->transform());
    fall->tag = "Hit";
    auto* catcher = fall->AddComponent<BoxCollider>();
    catcher->isTrigger = true;
    catcher->center = {0, -8.f, (kCourseNearZ + kCourseFarZ) / 2.f};
    catcher->size = {400.f, 4.f, 600.f};

    GameObject* start = GameObject::Create(kStartMarkName, root->transform());
    start->transform()->SetLocalPosition(level.startPosition);
    start->transform()->SetLocalEulerAngles({0, level.startYaw, 0});
    start->AddComponent<CarPosition>();

    GameObject* end = GameObject::Create(kEndMarkerName, root->transform());
    end->transform()->SetLocalPosition(level.endPosition);
    end->AddComponent<EndLevelLocation>();

    BuildFinish(level, root->transform());

    GameObject* hazards = GameObject::Create(kHazardsName, root->transform());
    for (size_t i = 0; i < level.hazards.size(); ++i) BuildHazard(level.hazards[i], static_cast<int>(i), hazards->transform());

    if (!level.coins.empty()) {
        GameObject* coins = GameObject::Create(kCoinsName, root->transform());
        auto gold = Paint(Hex("#FFC83D"), 0.9f, Hex("#5A3A00"));
        auto mesh = Mesh::Composite("coin", {Part(PrimitiveType::Cylinder, {}, {0.9f, 0.12f, 0.9f}, {90, 0, 0}),
                                             Part(PrimitiveType::Cylinder, {}, {0.6f, 0.16f, 0.6f}, {90, 0, 0})});
        for (size_t i = 0; i < level.coins.size(); ++i) BuildCoin(level.coins[i], static_cast<int>(i), coins->transform(), mesh, gold, coinParticle);
    }
    root->SetActive(false);
    return root;
}

}  // namespace td::content
