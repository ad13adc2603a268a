// Coins in real frames: a car (tag "Player", kinematic) driven through coin triggers; the
// counter, its delay and pulse, the burst on every fifth pickup, the chime's pitch ramp and its
// reset on release, the exact-tag rule, the magnet, and the collectible that flies to the camera.
#include <gtest/gtest.h>

#include "game/flow/player_keys.h"
#include "game/rewards/coin_collector.h"
#include "game/rewards/game_resource.h"
#include "game/rewards/resources_manager.h"
#include "platform/audio.h"
#include "platform/tween.h"
#include "tests/game/driving/driving_fixture.h"

namespace td::test {
namespace {

// Counts the copies of a burst effect that woke.
class BurstProbe : public Behaviour {
public:
    // Static, so every copy of the burst adds to one total. It also outlives a test, which is why
    // Build sets it back to 0.
    static inline int woke = 0;
    void Awake() override { ++woke; }
};

class CoinTest : public DrivingTest {
protected:
    // Builds the whole coin scene but runs no frame, so a test can still change a field or add
    // coins before anything starts. The canvas comes first because the manager's target, icon,
    // label and flying template all hang from it.
    void Build() {
        BurstProbe::woke = 0;
        controls = Controls();
        // Holds back the waking of what is made below until Build returns, so the manager wakes
        // with its canvas, icon, label and template already set.
        BuildScope scope;
        GameObject* camera = CarCamera();
        camera->transform()->SetPosition({0, 10, -10});
        camera->transform()->LookAt({0, 0, 10});
        // Thirty units short of the coin at z = 0, beyond the five-unit pull, so a coin there
        // stays still until a test drives to it.
        car = Car("Car0", {0, 0, -30});
        // Kinematic, so gravity and contacts don't move the car and it stays exactly where DriveTo
        // puts it.
        car.body->isKinematic = true;
        play = Play({car}, {}, camera);
        GameObject* managerObject = GameObject::Create("Resources");
        sound = managerObject->AddComponent<AudioSource>();
        sound->playOnAwake = false;
        sound->clip = AudioClip::Create("coin", 0.3f);
        manager = managerObject->AddComponent<ResourcesManager>();
        manager->targetCanvas = controls.canvas->transform();
        GameObject* icon = GameObject::CreateUI("CoinIcon", controls.canvas->transform());
        icon->rectTransform()->anchoredPosition = {400, 800};
        icon->AddComponent<TweenAnimation>()->kind = TweenAnimation::Kind::PunchScale;
        manager->coinIcon = icon->rectTransform();
        GameObject* label = GameObject::CreateUI("CoinCount", controls.canvas->transform());
        manager->coinCount = label->AddComponent<Text>();
        pulse = label->AddComponent<TweenAnimation>();
        pulse->kind = TweenAnimation::Kind::PunchScale;
        pulse->to = {0.3f, 0.3f, 0.3f, 0};
        pulse->duration = 0.3f;
        GameObject* flying = GameObject::CreateUI("FlyingCoin", controls.canvas->transform());
        flying->AddComponent<Image>();
        // Inactive because it is only the pattern for copies. Flying looks for the copies'
        // "(Clone)" name and so never counts this one.
        flying->SetActive(false);
        manager->coinIconTemplate = flying;
        burst = GameObject::Create("Burst");
        burst->AddComponent<BurstProbe>();
        // Kept asleep so that the template adds nothing to BurstProbe::woke; only a copy that is
        // switched on does.
        burst->SetActive(false);
    }
    // A coin on the road at distance z.
    GameResource* Coin(float z, int value = 1) {
        BuildScope scope;
        GameObject* go = GameObject::Create("Coin");
        go->transform()->SetPosition({0, 0.5f, z});
        auto* trigger = go->AddComponent<SphereCollider>();
        trigger->isTrigger = true;
        // The sphere spans y 0 to 1 and the car's chassis y 0.2 to 1, so they overlap once the car
        // stands on the coin. The chassis reaches 2 units ahead, so contact begins 2.5 units from
        // the coin's centre.
        trigger->radius = 0.5f;
        auto* coin = go->AddComponent<GameResource>();
        coin->value = value;
        coin->coinParticle = burst;
        return coin;
    }
    // Puts the car on a coin and lets the physics notice.
    void DriveTo(float z) {
        // Moves the car in one jump. The tests space their coins 8 units apart, more than the
        // 2.5-unit contact reach and the five-unit pull, so each jump picks up one coin and leaves
        // its neighbours alone.
        car.root->transform()->SetPosition({0, 0, z});
        Frames(2);
    }
    // Counts icons still in flight. They are children of the counter's icon while they fly and are
    // removed on arrival, so the number falls back to 0.
    int Flying() const {
        int n = 0;
        for (Transform* t : manager->coinIcon->children())
            n += t->gameObject()->name == "FlyingCoin(Clone)" ? 1 : 0;
        return n;
    }

    TestControls controls;
    TestCar car;
    GamePlay* play = nullptr;
    ResourcesManager* manager = nullptr;
    AudioSource* sound = nullptr;
    TweenAnimation* pulse = nullptr;
    GameObject* burst = nullptr;
};

TEST_F(CoinTest, EachCoinFliesAndCountsItsValueHalfASecondAfterItsPickup) {
    Build();
    // A value of 2 tells a sum of values from a count of coins: the counter must read 2 and then
    // 4, not 1 and 2.
    GameResource* a = Coin(0, 2);
    Coin(8, 2);
    Frames(1);
    EXPECT_EQ(ResourcesManager::instance.get(), manager);
    DriveTo(0);
    EXPECT_FALSE(a->gameObject()->activeSelf()) << "the coin vanishes";
    EXPECT_EQ(Flying(), 1);
    EXPECT_EQ(manager->coinCounter, 0) << "counts when the icon arrives";
    DriveTo(8);
    EXPECT_EQ(Flying(), 2) << "each coin flies separately";
    // The first pickup is two frames older than the second. After this wait its half second is
    // over while the second's is not, so just one value has been added.
    Seconds(0.45);
    EXPECT_EQ(manager->coinCounter, 2);
    EXPECT_TRUE(pulse->IsPlaying());
    Seconds(0.1);
    EXPECT_EQ(manager->coinCounter, 4);
    EXPECT_EQ(manager->coinCount->text, "4");
    // The total is also written to the stored key, as a float.
    EXPECT_FLOAT_EQ(Keys::Coins.Get(), 4.f);
    Seconds(0.5);
    EXPECT_EQ(Flying(), 0) << "the icons are gone when they arrive";
    EXPECT_EQ(vibrator->Durations().size(), 2u) << "a light pulse per pickup";
}

TEST_F(CoinTest, TheFlyingIconStartsOverTheCoinOnScreen) {
    Build();
    manager->animationDuration = 100.f;  // a slow flight: the first frames hardly move it
    GameResource* coin = Coin(0);
    // One unit to the side, because a coin at x = 0 would sit on the camera's centre line and hide
    // a mistake in the horizontal mapping. The car still touches it: half its width plus the
    // radius is 0.9 + 0.5 = 1.4.
    coin->transform()->SetPosition({1.f, 0.5f, 0});
    Frames(1);
    // Read before the drive, while the car is too far away to pull the coin from its place.
    const Vector3 onScreen = Camera::main()->WorldToScreenPoint(coin->transform()->position());
    DriveTo(0);
    ASSERT_EQ(Flying(), 1);
    // The newest child is the icon just launched.
    Transform* icon = manager->coinIcon->children().back();
    EXPECT_EQ(icon->parent(), manager->coinIcon.get()) << "re-parented to the counter's icon";
    const Vector3 at = icon->position();
    EXPECT_NEAR(at.x, onScreen.x, 3.f);
    EXPECT_NEAR(at.y, onScreen.y, 3.f);
    const Vector2 anchors = icon->gameObject()->rectTransform()->anchorMin;
    EXPECT_EQ(anchors, Vector2(0.5f, 0.5f));
}

TEST_F(CoinTest, TheFirstAndSixthPickupsSpawnABurst) {
    Build();
    for (int i = 0; i < 7; ++i) Coin(static_cast<float>(i) * 8.f);
    Frames(1);
    DriveTo(0);
    EXPECT_EQ(BurstProbe::woke, 1);
    // Pickups two to five, at z = 8, 16, 24 and 32.
    for (int i = 1; i < 5; ++i) DriveTo(static_cast<float>(i) * 8.f);
    EXPECT_EQ(BurstProbe::woke, 1) << "none for the 2nd to 5th";
    DriveTo(40.f);
    EXPECT_EQ(BurstProbe::woke, 2) << "the sixth";
    DriveTo(48.f);
    EXPECT_EQ(BurstProbe::woke, 2);
    // This counter holds pickups, not bursts: seven coins were taken and only two bursts woke.
    EXPECT_EQ(manager->particleCounter, 7);
}

TEST_F(CoinTest, TwentyPickupsInOneTouchRaiseThePitchTo1Point14AndLiftingResetsIt) {
    Build();
    for (int i = 0; i < 20; ++i) Coin(static_cast<float>(i) * 8.f);
    Coin(500.f);  // still on the road: the coins left are the ones that notice the lift
    Frames(1);
    // The finger stays down through all twenty drives, so the ramp is never reset on the way.
    Press(controls.centre);
    for (int i = 0; i < 20; ++i) DriveTo(static_cast<float>(i) * 8.f);
    EXPECT_EQ(manager->particleCounter, 20);
    EXPECT_NEAR(sound->pitch, 1.14f, 1e-4f);
    Release(controls.centre);
    Frames(1);
    EXPECT_FLOAT_EQ(sound->pitch, 1.f);
}

TEST_F(CoinTest, OnlyTheExactPlayerTagCollectsAndALongerTagStillTriggersTheFlyer) {
    Build();
    // "PlayerCar" begins with "Player", so a prefix or substring test would wrongly accept it as
    // the collecting car.
    car.root->tag = "PlayerCar";
    GameResource* coin = Coin(0);
    GameObject* flyer = [] {
        BuildScope scope;
        GameObject* go = GameObject::Create("Flyer");
        go->transform()->SetPosition({0, 0.5f, 0});
        auto* trigger = go->AddComponent<SphereCollider>();
        trigger->isTrigger = true;
        go->AddComponent<CoinCollector>();
        return go;
    }();
    // The camera was built without children, so this becomes its first child and therefore the
    // flyer's target.
    GameObject* aim = GameObject::Create("Aim", GameObject::Find("CarCamera")->transform());
    aim->transform()->SetLocalPosition({0, -1, 3});
    Frames(1);
    DriveTo(0);
    EXPECT_TRUE(coin->gameObject()->activeSelf()) << "not collected";
    // Longer than the half second a collected coin needs to count, so a total of 0 below shows
    // that no pickup was made, not that one is still pending.
    Seconds(0.6);
    EXPECT_EQ(manager->coinCounter, 0);
    EXPECT_EQ(flyer->transform()->parent(), GameObject::Find("CarCamera")->transform());
    // Compared in the camera's own space, so the result holds even if the camera itself moves.
    const Vector3 local = flyer->transform()->localPosition();
    EXPECT_NEAR(local.z, 3.f, 1e-3f) << "flown to the camera's first child";
    Seconds(0.5);
    EXPECT_NEAR(flyer->transform()->localScale().x, 0.f, 1e-4f) << "shrunk away";
}

TEST_F(CoinTest, ACoinWithinFiveUnitsChasesTheCar) {
    Build();
    GameResource* near = Coin(-26.f);  // 4 units ahead of the car
    GameResource* far = Coin(-24.f);   // 6 units ahead
    Frames(1);
    // Taken after the first frame, so the distance checked below is covered in the ten frames that
    // follow. The car stands at -30, so chasing it means a falling z.
    const float nearStart = near->transform()->position().z;
    Frames(10);
    EXPECT_LT(near->transform()->position().z, nearStart - 0.1f);
    EXPECT_FLOAT_EQ(far->transform()->position().z, -24.f);
}

TEST_F(CoinTest, WithoutACameraTheManagerLogsAndSwitchesOff) {
    LogCapture errors;
    ResourcesManager* lonely = nullptr;
    {
        // Build is not used here because it would create a camera. The inner block ends the scope,
        // and the manager wakes before the frame below.
        BuildScope scope;
        lonely = GameObject::Create("Resources")->AddComponent<ResourcesManager>();
    }
    Frames(1);
    EXPECT_TRUE(errors.ContainsError("No Camera Found!"));
    EXPECT_FALSE(lonely->enabled());
}

}  // namespace
}  // namespace td::test
