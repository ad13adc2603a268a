/*
 * Starts and ends the world around each test and builds the parts of a small driving scene. SetUp
 * must run before any builder, since they create their objects in the current world. Each builder
 * opens its own BuildScope, so its objects wake only once their fields are set, and hands back raw
 * pointers that are valid only while that world lives. Play comes last, because it takes the cars,
 * templates, camera and controls the others made.
 */
#include "tests/game/driving/driving_fixture.h"

namespace td::test {

void DrivingTest::SetUp() {
    world.emplace();
    PlayerPrefs::Install(std::make_unique<MemoryStore>());
    vibrator = &Services::Install(std::make_unique<VibratorRecorder>());
}

void DrivingTest::TearDown() {
    // The world goes first, so objects that are destroyed with it can still reach the services and
    // the store.
    world.reset();
    Services::Reset();
    PlayerPrefs::Install(nullptr);
}

GameObject* DrivingTest::Ground(float size) {
    BuildScope scope;
    GameObject* go = GameObject::Create("Ground");
    go->transform()->SetPosition({0, -0.5f, 0});
    auto* box = go->AddComponent<BoxCollider>();
    box->size = {size, 1.f, size};
    return go;
}

GameObject* DrivingTest::CarCamera() {
    BuildScope scope;
    GameObject* go = GameObject::Create("CarCamera");
    go->tag = "MainCamera";
    go->AddComponent<Camera>();
    go->AddComponent<FollowCamera>();
    go->AddComponent<PostProcessing>();
    return go;
}

TestLevel DrivingTest::LevelTemplate(const std::string& name, float length, bool bonus) {
    BuildScope scope;
    TestLevel l;
    l.root = GameObject::Create(name);
    l.level = l.root->AddComponent<Level>();
    l.level->levelType = LevelType::night;  // keeps the environment resources out of the way
    l.level->isBonusLevel = bonus;
    l.start = GameObject::Create("Start", l.root->transform());
    l.start->AddComponent<CarPosition>();
    l.end = GameObject::Create("End", l.root->transform());
    l.end->transform()->SetLocalPosition({0, 1.f, length});
    l.end->AddComponent<EndLevelLocation>();
    l.root->SetActive(false);
    return l;
}

TestControls DrivingTest::Controls() {
    BuildScope scope;
    TestControls t;
    t.canvas = GameObject::CreateUI("Canvas");
    t.canvas->AddComponent<Canvas>();
    GameObject* pad = GameObject::CreateUI("Steering", t.canvas->transform());
    RectTransform* rt = pad->rectTransform();
    // Anchored and pivoted at the bottom left, the 400 by 400 pad covers screen points 0 to 400,
    // so its middle is the (200, 200) of TestControls::centre.
    rt->anchorMin = rt->anchorMax = rt->pivot = {0, 0};
    rt->anchoredPosition = {0, 0};
    rt->sizeDelta = {400, 400};
    t.steeringImg = pad->AddComponent<Image>();
    t.steeringBtn = pad->AddComponent<Button>();
    t.wheel = pad->AddComponent<SteeringWheel>();
    // A limit of 0 leaves the wheel no angle to turn through, so pressing it acts as a plain hold.
    t.wheel->maximumWheelAngle = 0.f;
    t.controls = t.canvas->AddComponent<BrakeOnReleaseControls>();
    t.controls->gasButton = t.wheel;
    t.controls->handbrakeButton = t.wheel;
    t.controls->steeringWheel = t.wheel;
    return t;
}

GamePlay* DrivingTest::Play(const std::vector<TestCar>& cars, const std::vector<TestLevel>& levels,
                            GameObject* camera, const TestControls* controls) {
    BuildScope scope;
    GameObject* go = GameObject::Create("GamePlay");
    auto* play = go->AddComponent<GamePlay>();
    for (const TestCar& c : cars) play->playerCars.emplace_back(c.root);
    for (const TestLevel& l : levels) play->allLevels.emplace_back(l.root);
    play->carCamera = camera;
    play->_soLives = lives;
    play->_soLevelProgression = progression;
    play->testLevel = true;
    // An index into allLevels, counted from 0.
    play->testLevelNo = 0;
    if (controls) {
        play->steeringBtn = controls->steeringBtn;
        play->steeringImg = controls->steeringImg;
    }
    return play;
}

}  // namespace td::test
