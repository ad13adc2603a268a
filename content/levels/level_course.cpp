/*
 * Puts together what a level scene needs and hands it to GamePlay through its fields.
 * BuildLevelCourse runs the steps: the night environment, the interface, the level templates, the
 * camera, the turbo, then the player cars. The interface has to come before the templates and the
 * turbo, since both take the LevelHud it returns. Level files that fail to load are replaced by
 * FallbackLevel, so the template list has no gaps.
 */
#include "content/levels/level_course.h"

#include "content/levels/coin_effects.h"
#include "content/levels/course_builder.h"
#include "content/levels/environment_builder.h"
#include "content/levels/hazard_builders.h"
#include "content/levels/level_hud.h"
#include "content/levels/level_loader.h"
#include "content/levels/player_cars.h"
#include "content/levels/turbo_hud.h"
#include "game/driving/on_boarding_controller.h"
#include "game/driving/parking_gate.h"
#include "game/flow/game_play.h"
#include "platform/animation.h"
#include "platform/follow_camera.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/rendering.h"
#include "platform/resources.h"

namespace td::content {

namespace {

// The night environment, kept under a holder until a night level takes it (at the level's
// start: a day level removes the holder with it).
void BuildNightEnvironment(GamePlay& play) {
    GameObject* holder = GameObject::Create(kNightHolderName);
    // If the resource can't be loaded, an empty Json goes to the builder instead of a null
    // dereference.
    auto data = Resources::Load<Json>(kNightEnvironmentPath);
    GameObject* night = BuildEnvironment(data ? *data : Json(), kNightEnvironmentPath, holder->transform());
    night->SetActive(false);
    play.nightScene = night;
}

// The tutorial on the level with the tutorial gate: a trigger volume before the gate, the hints
// of the interface, and the gate itself, left disabled for the tutorial to start.
void AddTutorial(GameObject* levelRoot, const LevelData& level, const LevelHud& hud) {
    for (size_t i = 0; i < level.hazards.size(); ++i) {
        const HazardData& h = level.hazards[i];
        if (!h.tutorial) continue;
        // The path repeats the names BuildCourse gives, so it must run first, and `i` must stay
        // the hazard's place in the level's list. If nothing is found, `gate` is null and the
        // tutorial is still built, with a null hurdle.
        Transform* gateObject = levelRoot->transform()->Find(std::string(kHazardsName) + "/" +
                                                             HazardObjectName(static_cast<int>(i)));
        ParkingGate* gate = gateObject ? gateObject->gameObject()->GetComponent<ParkingGate>() : nullptr;
        GameObject* tutorial = GameObject::Create("OnBoarding", levelRoot->transform());
        tutorial->transform()->SetLocalPosition(h.position);
        tutorial->transform()->SetLocalEulerAngles({0, h.yaw, 0});
        auto* volume = tutorial->AddComponent<BoxCollider>();
        volume->isTrigger = true;
        // In the gate's own frame, turned by its yaw: 4 deep and centred at z -11, the volume
        // spans 13 to 9 units before the gate, and from the ground up to 2. A gate without a width
        // gets 8.
        volume->center = {0, 1.f, -11.f};
        volume->size = {h.width > 0.f ? h.width : 8.f, 2.f, 4.f};
        auto* controller = tutorial->AddComponent<OnBoardingController>();
        controller->holdToPlay = hud.holdHint;
        controller->releaseToBreak = hud.releaseHint;
        controller->hurdle = gate;
        // Only the first hazard marked as tutorial gets a trigger; later ones are ignored.
        return;
    }
}

// Level `id` ends up at allLevels[id - 1]. The list is cleared first so that a repeated build
// doesn't append a second set, and a maxLevels of zero or less means 22 levels.
void BuildTemplates(GamePlay& play, const LevelHud& hud) {
    GameObject* holder = GameObject::Create("Levels");
    const int count = play.maxLevels > 0 ? play.maxLevels : 22;
    play.allLevels.clear();
    // One burst template is shared by the coins of every level.
    GameObject* coinBurst = BuildCoinBurstTemplate(holder->transform());
    for (int id = 1; id <= count; ++id) {
        LevelLoadResult loaded = LoadLevelFile(id);
        const LevelData level = loaded.level ? *loaded.level : FallbackLevel(id);
        GameObject* root = BuildCourse(level, holder->transform(), coinBurst);
        AddTutorial(root, level, hud);
        play.allLevels.push_back(root);
    }
}

void BuildCarCamera(GamePlay& play) {
    GameObject* go = GameObject::Create(kCarCameraName);
    go->tag = "MainCamera";
    go->transform()->SetPosition({0, 4, -8});
    auto* camera = go->AddComponent<Camera>();
    camera->fieldOfView = 58.f;
    camera->farClipPlane = 600.f;
    go->AddComponent<PostProcessing>();
    auto* follow = go->AddComponent<FollowCamera>();
    follow->distance = 7.5f;
    follow->height = 3.3f;
    follow->lookAtHeight = 1.f;
    play.carCamera = go;

    // Confetti at the finish, in front of the camera.
    play.confettiParticles = BuildConfetti("ConfettiParticles", go->transform(), {0, 0.5f, 6})->gameObject();
}

}  // namespace

// Paper scraps of five colours shot upwards, turning and tumbling as they flutter down.
ParticleSystem* BuildConfetti(const std::string& name, Transform* parent, Vector3 offset) {
    GameObject* confetti = GameObject::Create(name, parent);
    confetti->transform()->SetLocalPosition(offset);
    confetti->transform()->SetLocalEulerAngles({-90, 0, 0});  // the emission cone points up
    auto* ps = confetti->AddComponent<ParticleSystem>();
    ps->loop = false;
    ps->duration = 2.f;
    ps->startLifetime = 3.f;
    ps->startSpeed = 9.f;
    ps->startSize = 0.2f;
    ps->gravityModifier = 0.35f;
    ps->drag = 1.1f;
    ps->look = ParticleLook::Paper;
    ps->paperAspect = 0.55f;
    ps->startSpin = 600.f;
    ps->startColors = {Color::FromBytes(255, 64, 129), Color::FromBytes(255, 204, 0),
                       Color::FromBytes(0, 176, 255),  Color::FromBytes(46, 204, 113),
                       Color::FromBytes(255, 149, 0),  Color::white()};
    // Nothing is emitted continuously: all the paper comes from the two bursts, 160 at once and 90
    // more after 0.35 s, both well inside the 2 s duration.
    ps->rateOverTime = 0.f;
    ps->bursts.push_back({0.f, 160});
    ps->bursts.push_back({0.35f, 90});
    ps->shapeAngle = 50.f;
    confetti->SetActive(false);
    return ps;
}

// The road runs from z -5 to 95, past both the finish at 79 and the end marker at 80, and the
// driving line goes on to 90 so that the bot drives through the finish rather than stopping at it.
// With no hazards, AddTutorial adds nothing here.
LevelData FallbackLevel(int id) {
    LevelData level;
    level.id = id;
    level.name = "Level" + std::to_string(id);
    level.endPosition = {0, 0, 80};
    level.finishPosition = {0, 0, 79};
    level.road.points = {{{0, 0, -5}, 10.f, 12.f}, {{0, 0, 95}, 10.f, 12.f}};
    // Built from road.points, so it has to follow them; changing the points later would leave the
    // path stale.
    level.path = CoursePath::Build(level.road.points);
    level.drivingLine.points = {{0, 0, 0}, {0, 0, 80}, {0, 0, 90}};
    return level;
}

std::vector<CarModel> BuildLevelCourse(GamePlay& play, const ContentAssets& assets) {
    // Environment 0 stands for the whole set: if it is registered, registration is skipped.
    if (!Resources::IsPrefabRegistered("AllEnvironments/0/Environment0")) RegisterEnvironmentPrefabs();
    BuildNightEnvironment(play);
    const LevelHud hud = BuildLevelHud(play);
    BuildTemplates(play, hud);
    BuildCarCamera(play);
    BuildLevelTurbo(play, assets, hud);
    play.playerCars.clear();
    std::vector<CarModel> models;
    // BuildPlayerCars returns the car objects for GamePlay and fills `models` through the pointer
    // for the caller.
    for (GameObject* car : BuildPlayerCars(LoadCarModels(), assets.tuning, &models))
        play.playerCars.push_back(car);
    play._soLives = assets.livesLeft;
    play._soLevelProgression = assets.levelProgression;
    return models;
}

}  // namespace td::content
