/*
 * Assembles a level's object tree from its data. BuildCourse makes the root first and hangs the
 * road, fall zone, marks, finish, hazards and coins under it, so the whole course can be moved or
 * switched as one. The road, the finish and the hazards come from other builders, which are fed
 * from the same level data. The coins share one mesh and one material.
 */
#include "content/levels/course_builder.h"

#include <cmath>

#include "content/levels/finish_builder.h"
#include "content/levels/hazard_builders.h"
#include "content/levels/mesh_kit.h"
#include "content/levels/road_builder.h"
#include "game/driving/rotate.h"
#include "game/flow/car_position.h"
#include "game/flow/end_level_location.h"
#include "game/flow/level.h"
#include "game/rewards/game_resource.h"
#include "platform/animation.h"
#include "platform/physics.h"

namespace td::content {

namespace {

void BuildCoin(const CoinData& coin, int index, Transform* parent, const std::shared_ptr<Mesh>& mesh,
               const std::shared_ptr<Material>& gold, GameObject* coinParticle) {
    GameObject* go =
        AddMesh(parent, "Coin" + std::to_string(index), mesh, gold, coin.position + Vector3{0, 0.9f, 0});
    auto* trigger = go->AddComponent<SphereCollider>();
    trigger->isTrigger = true;
    // The coin stands 0.9 above its given point, so the trigger covers heights from 0.2 to 1.6
    // over that point, more than the visible disc of radius 0.45.
    trigger->radius = 0.7f;
    go->AddComponent<Rotate>();  // coins spin where they stand
    auto* resource = go->AddComponent<GameResource>();
    resource->value = coin.value;
    if (coinParticle) resource->coinParticle = coinParticle;
}

}  // namespace

GameObject* BuildCourse(const LevelData& level, Transform* parent, GameObject* coinParticle) {
    GameObject* root = GameObject::Create(level.name, parent);
    auto* marker = root->AddComponent<Level>();
    marker->levelType = static_cast<LevelType>(level.levelType);
    marker->isBonusLevel = level.isBonusLevel;

    // The road, bounded by its edges: walls, or a drop off a causeway or a roof.
    BuildRoad(level, root->transform());
    // Whatever falls off the course loses the level.
    GameObject* fall = GameObject::Create("FallZone", root->transform());
    fall->tag = "Hit";
    auto* catcher = fall->AddComponent<BoxCollider>();
    catcher->isTrigger = true;
    const Bounds course = CourseBounds(level);
    // The box is centred 8 below the lowest point and is 4 high: for a course whose lowest y is 0
    // it fills -10 to -6, clear of the road. It reaches 40 past the bounds on each side, for cars
    // that leave the course at speed.
    catcher->center = {course.center.x, course.min().y - 8.f, course.center.z};
    catcher->size = {course.size().x + 80.f, 4.f, course.size().z + 80.f};

    GameObject* start = GameObject::Create(kStartMarkName, root->transform());
    start->transform()->SetLocalPosition(level.startPosition);
    start->transform()->SetLocalEulerAngles({0, level.startYaw, 0});
    start->AddComponent<CarPosition>();

    GameObject* end = GameObject::Create(kEndMarkerName, root->transform());
    end->transform()->SetLocalPosition(level.endPosition);
    end->AddComponent<EndLevelLocation>();

    BuildFinish(level, root->transform());

    GameObject* hazards = GameObject::Create(kHazardsName, root->transform());
    for (size_t i = 0; i < level.hazards.size(); ++i)
        BuildHazard(level.hazards[i], static_cast<int>(i), hazards->transform());

    // A level without coins gets no group object, so a search for kCoinsName may find nothing.
    if (!level.coins.empty()) {
        GameObject* coins = GameObject::Create(kCoinsName, root->transform());
        auto gold = Paint(Hex("#FFC83D"), 0.9f, Hex("#5A3A00"));
        auto mesh =
            Mesh::Composite("coin", {Part(PrimitiveType::Cylinder, {}, {0.9f, 0.12f, 0.9f}, {90, 0, 0}),
                                     Part(PrimitiveType::Cylinder, {}, {0.6f, 0.16f, 0.6f}, {90, 0, 0})});
        for (size_t i = 0; i < level.coins.size(); ++i)
            BuildCoin(level.coins[i], static_cast<int>(i), coins->transform(), mesh, gold, coinParticle);
    }
    root->SetActive(false);
    return root;
}

}  // namespace td::content
