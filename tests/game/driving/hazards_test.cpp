// Hazards in real frames: a struck parked car's alarm and light blinks, the stopper's red
// flashes, the gate and spike-strip cycle, the swinging, sliding and spinning obstacles, the
// fading obstacle's blend settings and the authoring tools.
#include <gtest/gtest.h>

#include "game/driving/auto_transparent.h"
#include "game/driving/car_on_hit.h"
#include "game/driving/movement.h"
#include "game/driving/parking_gate.h"
#include "game/driving/ping_pong_movement.h"
#include "game/driving/place_barrier.h"
#include "game/driving/rotate.h"
#include "platform/audio.h"
#include "tests/game/driving/driving_fixture.h"

namespace td::test {
namespace {

using HazardTest = DrivingTest;

// Wakes what was built in `build`.
template <class F>
auto Built(F build) {
    // The scope lives until build() has returned its pointer, so the fields the lambda sets are in
    // place before the new components wake.
    BuildScope scope;
    return build();
}

// Euler angles read back as 0 to 360, so this folds them into a signed angle: an arm turned to -90
// reads 270, and 270 - 360 gives -90. It also keeps a closed arm that reads 359.999 close to 0 for
// the near checks.
float ZAngle(const Transform* t) {
    float z = t->localEulerAngles().z;
    return z > 180.f ? z - 360.f : z;
}

// Times in this test are seconds after the first hit. The second hit comes at 2.0, after the brake
// lights have finished but inside the alarm's window, and the third comes once that window is
// over.
TEST_F(HazardTest, AParkedCarStruckTwiceWithinItsAlarmSoundsOnceAndBlinksItsHeadlightsAgain) {
    auto* hit = Built([] {
        GameObject* go = GameObject::Create("ParkedCar");
        go->tag = "ParkedCar";
        go->AddComponent<AudioSource>()->playOnAwake = false;
        auto* h = go->AddComponent<CarOnHit>();
        h->hitAlarm = AudioClip::Create("alarm", 2.f);
        h->breakLights = GameObject::Create("BrakeLights", go->transform());
        h->headLights = GameObject::Create("HeadLights", go->transform());
        // Both lights start dark, so a light found on later was switched on by a hit.
        h->breakLights->SetActive(false);
        h->headLights->SetActive(false);
        return h;
    });
    Frames(1);
    hit->Interact();
    EXPECT_TRUE(hit->isLight);
    // The blink: on 0.4, off 0.2, on 0.2, off 0.2, on 0.2, off 0.2, on 0.4, then off.
    struct Sample {
        double at;
        bool on;
    };
    double now = 0;
    // The blink changes at 0.4, 0.6, 0.8, 1.0, 1.2, 1.4 and 1.8 s. Each sample stays at least 0.1
    // s away from those edges, so a frame of rounding cannot flip a result.
    for (const Sample s : {Sample{0.3, true}, Sample{0.5, false}, Sample{0.7, true}, Sample{0.9, false},
                           Sample{1.1, true}, Sample{1.3, false}, Sample{1.6, true}, Sample{1.9, false}}) {
        // Advancing by the difference keeps the sample times absolute: 0.3 s first, then 0.2 s to
        // reach 0.5.
        Seconds(s.at - now);
        now = s.at;
        EXPECT_EQ(hit->breakLights->activeSelf(), s.on) << s.at;
    }
    Seconds(0.1);  // t = 2.0: struck again
    hit->Interact();
    EXPECT_TRUE(hit->headLights->activeSelf()) << "the headlights blink for every hit";
    EXPECT_FALSE(hit->breakLights->activeSelf()) << "no second brake-light blink";
    Frames(1);
    // A fatal check, because the next line dereferences the recorder.
    ASSERT_NE(Audio::Recorder(), nullptr);
    EXPECT_EQ(Audio::Recorder()->CountPlays("alarm"), 1);
    // A window restarted by the second hit would run to 2.0 + 4.8 = 6.8 s. Finding isLight cleared
    // at 5.0 therefore also shows that the second hit did not prolong it.
    Seconds(3.0);  // t = 5.0, past 4.8 s after the first hit
    EXPECT_FALSE(hit->isLight);
    hit->Interact();
    Frames(1);
    EXPECT_EQ(Audio::Recorder()->CountPlays("alarm"), 2) << "the alarm can sound again";
}

// Counts the flashes by watching the second material frame by frame, then checks that the colour
// set before the hit has come back.
TEST_F(HazardTest, AStopperFlashesRedEightTimesAndEndsInItsOwnColour) {
    const Color own{0.2f, 0.6f, 0.9f, 1.f};
    auto* hit = Built([&] {
        GameObject* go = GameObject::Create("CarStopperChild");
        auto* renderer = go->AddComponent<MeshRenderer>();
        // The renderer gets two materials and just the second carries the colour under test, which
        // is why the checks read index 1.
        auto second = std::make_shared<Material>();
        second->SetColor(own);
        renderer->SetSharedMaterials({std::make_shared<Material>(), second});
        return go->AddComponent<CarOnHit>();
    });
    Frames(1);
    // At time scale 0 a wait in game time would not advance, so the flashes below can be counted
    // only if the blink runs on unscaled time.
    Time::SetTimeScale(0.f);  // the blink counts real time
    hit->Interact();
    // This raw pointer is read on every later frame, so the renderer has to go on holding this
    // same material throughout the blink.
    Material* material = hit->GetComponent<Renderer>()->materials()[1].get();
    int flashes = 0;
    bool red = false;
    // 300 frames of 1/60 s make 5 s, long enough for the eight flashes and the return to the
    // stopper's own colour.
    for (int frame = 0; frame < 60 * 5; ++frame) {
        Frames(1);
        const Color c = material->color();
        const bool nowRed = c.r > 0.99f && c.g < 0.01f && c.b < 0.01f;
        // Counts the change from not red to red, so a flash that lasts several frames adds one.
        if (nowRed && !red) ++flashes;
        red = nowRed;
    }
    EXPECT_EQ(flashes, 8);
    const Color end = material->color();
    EXPECT_NEAR(end.r, own.r, 1e-5f);
    EXPECT_NEAR(end.g, own.g, 1e-5f);
    EXPECT_NEAR(end.b, own.b, 1e-5f);
}

// The second hit lands while the first blink is running, when the material may be red. If that hit
// took the colour of the moment as the one to restore, the stopper could end up red for good.
TEST_F(HazardTest, AStopperStruckAgainDuringItsBlinkStillEndsInItsOwnColour) {
    const Color own{0.2f, 0.6f, 0.9f, 1.f};
    auto* hit = Built([&] {
        GameObject* go = GameObject::Create("CarStopperChild");
        auto* renderer = go->AddComponent<MeshRenderer>();
        auto second = std::make_shared<Material>();
        second->SetColor(own);
        renderer->SetSharedMaterials({std::make_shared<Material>(), second});
        return go->AddComponent<CarOnHit>();
    });
    Frames(1);
    hit->Interact();
    Seconds(1.5);
    hit->Interact();
    // Longer than a whole blink, so the colour read next is the final one.
    Seconds(6.0);
    const Color end = hit->GetComponent<Renderer>()->materials()[1]->color();
    EXPECT_NEAR(end.g, own.g, 1e-5f);
    EXPECT_NEAR(end.r, own.r, 1e-5f);
}

// Follows a full cycle: closed for 5 s, opening for 1 s, open until 11 s, closing until 12 s. The
// next opening therefore ends at 18 s, and the checks sit just before or after these moments.
TEST_F(HazardTest, LeftAloneAGateStaysClosedFiveSecondsThenOpensInOne) {
    auto* gate = Built([] {
        GameObject* go = GameObject::Create("Gate");
        auto* g = go->AddComponent<ParkingGate>();
        // The gate turns this child and not its own object, so the angle is read from anim.
        g->anim = GameObject::Create("Arm", go->transform())->transform();
        return g;
    });
    Frames(1);  // Start: Open() asked for
    Seconds(4.9);
    EXPECT_NEAR(ZAngle(gate->anim), 0.f, 1e-3f);
    Seconds(0.6);  // 5.5 s: moving
    // Halfway through the move, the loose bound asks only that the arm has clearly left 0,
    // whatever the easing.
    EXPECT_LT(ZAngle(gate->anim), -10.f);
    // While the arm is moving, neither end state is reported.
    EXPECT_FALSE(gate->opened);
    EXPECT_FALSE(gate->closed);
    Seconds(0.6);  // 6.1 s: open
    EXPECT_NEAR(ZAngle(gate->anim), -90.f, 1e-2f);
    EXPECT_TRUE(gate->opened);
    Seconds(4.8);  // 10.9 s: still open
    EXPECT_NEAR(ZAngle(gate->anim), -90.f, 1e-2f);
    Seconds(1.2);  // 12.1 s: closed again
    EXPECT_NEAR(ZAngle(gate->anim), 0.f, 1e-2f);
    EXPECT_TRUE(gate->closed);
    EXPECT_FALSE(gate->opened);
    Seconds(6.0);  // 18.1 s: open again
    EXPECT_TRUE(gate->opened);
}

// The flags follow the height of the spikes, so "closed" here means lowered to -1.3 and "opened"
// means back up at 0. The timing is the gate's: down by 6 s and up by 12 s.
TEST_F(HazardTest, ASpikeStripStartsByGoingDown) {
    auto* strip = Built([] {
        GameObject* go = GameObject::Create("Spikes");
        auto* g = go->AddComponent<ParkingGate>();
        // This flag makes the component slide anim along its local y instead of turning it about
        // z.
        g->spikeHurdles = true;
        g->anim = GameObject::Create("Spikes", go->transform())->transform();
        return g;
    });
    Frames(1);
    Seconds(6.1);
    EXPECT_NEAR(strip->anim->localPosition().y, -1.3f, 1e-4f);
    EXPECT_TRUE(strip->closed);
    Seconds(6.0);
    EXPECT_NEAR(strip->anim->localPosition().y, 0.f, 1e-4f);
    EXPECT_TRUE(strip->opened);
}

TEST_F(HazardTest, OpenByForceOpensAtOnceAndNothingCloses) {
    auto* gate = Built([] {
        GameObject* go = GameObject::Create("Gate");
        auto* g = go->AddComponent<ParkingGate>();
        g->anim = GameObject::Create("Arm", go->transform())->transform();
        g->SetEnabled(false);  // as the tutorial gate stands in the scene: no cycle
        return g;
    });
    Frames(1);
    // The call works on a disabled component and skips the 5 s wait, so the arm is down to the 1 s
    // of movement.
    gate->OpenByForce();
    Seconds(1.1);
    EXPECT_NEAR(ZAngle(gate->anim), -90.f, 1e-2f);
    EXPECT_TRUE(gate->opened);
    // A running cycle would have started closing 5 s after opening and finished a second later, so
    // ten more seconds would reveal it.
    Seconds(10.0);
    EXPECT_NEAR(ZAngle(gate->anim), -90.f, 1e-2f);
}

// The player's arrival and departure each start a new 5 s wait followed by a 1 s move, and in
// between the gate is held open.
TEST_F(HazardTest, APlayerWaitingAtAClosedGateGetsItOpenFiveSecondsLaterAndHoldsIt) {
    auto* gate = Built([] {
        GameObject* go = GameObject::Create("Gate");
        go->transform()->SetPosition({0, 0, 10});
        // The zone reaches 3 units each way from z = 10, so it covers z 7 to 13. A car at z = -20
        // is outside it and one at z = 10 is inside.
        auto* zone = go->AddComponent<BoxCollider>();
        zone->isTrigger = true;
        zone->size = {6, 3, 6};
        auto* g = go->AddComponent<ParkingGate>();
        g->anim = GameObject::Create("Arm", go->transform())->transform();
        return g;
    });
    TestCar car = Car("Car0", {0, 0, -20});
    // A kinematic body is not moved by gravity or contacts, so the car stays exactly where the
    // test puts it.
    car.body->isKinematic = true;
    Frames(1);
    // The cycle alone: opened at 6 s, closed again at 12 s.
    for (int i = 0; i < 60 * 13 && !gate->closed; ++i) Frames(1);
    // The loop is bounded at 13 s, one more than the cycle needs, so a gate that does not close
    // fails here instead of hanging the test.
    ASSERT_TRUE(gate->closed);
    car.root->transform()->SetPosition({0, 0, 10});  // arrives as it closes, and waits
    Seconds(4.9);
    EXPECT_NEAR(ZAngle(gate->anim), 0.f, 1e-3f) << "still closed 4.9 s after the arrival";
    Seconds(1.3);  // 6.2 s after the arrival
    EXPECT_TRUE(gate->opened);
    EXPECT_FALSE(gate->canPlay);
    // Keeping the angle actually reached lets the later checks ask for no movement at all, while
    // -90 itself is only met within a tolerance.
    const float held = ZAngle(gate->anim);
    EXPECT_NEAR(held, -90.f, 0.1f) << "fully open";
    // Without the player the gate would close 6 s after opening, so 8 s is enough to show that it
    // is being held.
    Seconds(8.0);
    EXPECT_FLOAT_EQ(ZAngle(gate->anim), held) << "held open while the player stays";
    EXPECT_TRUE(gate->opened);

    car.root->transform()->SetPosition({0, 0, -20});  // leaves
    Seconds(4.8);
    EXPECT_FLOAT_EQ(ZAngle(gate->anim), held);
    // 4.8 + 1.4 = 6.2 s after the departure, just past the 5 s wait and the 1 s move.
    Seconds(1.4);
    EXPECT_NEAR(ZAngle(gate->anim), 0.f, 1e-2f) << "closed 5 s after the player left, in 1 s";
    EXPECT_TRUE(gate->closed);
}

// The hold applies to whichever state lets a car pass: for spikes that is the lowered one, which
// the strip reports as closed.
TEST_F(HazardTest, APlayerOnALoweredSpikeStripKeepsItDown) {
    auto* strip = Built([] {
        GameObject* go = GameObject::Create("Spikes");
        go->transform()->SetPosition({0, 0, 10});
        auto* zone = go->AddComponent<BoxCollider>();
        zone->isTrigger = true;
        zone->size = {6, 3, 6};
        auto* g = go->AddComponent<ParkingGate>();
        g->spikeHurdles = true;
        g->anim = GameObject::Create("Teeth", go->transform())->transform();
        return g;
    });
    TestCar car = Car("Car0", {0, 0, -20});
    car.body->isKinematic = true;
    Frames(1);
    for (int i = 0; i < 60 * 7 && !strip->closed; ++i) Frames(1);
    ASSERT_TRUE(strip->closed) << "down after 6 s";
    car.root->transform()->SetPosition({0, 0, 10});
    // Left alone, the strip would be up again 6 s after going down, so 10 s covers a whole wait
    // and rise.
    Seconds(10.0);
    EXPECT_NEAR(strip->anim->localPosition().y, -1.3f, 1e-4f) << "stays down under the player";
    car.root->transform()->SetPosition({0, 0, -20});
    Seconds(4.9);
    EXPECT_NEAR(strip->anim->localPosition().y, -1.3f, 1e-4f);
    Seconds(1.3);
    EXPECT_NEAR(strip->anim->localPosition().y, 0.f, 1e-4f) << "up 5 s after the player left, in 1 s";
    EXPECT_TRUE(strip->opened);
}

// Runs allowed and ignored combinations of kind, type and axis. Here a UI object ignores movement
// along z and rotation about y, while the same component on an ordinary object takes y movement
// and x rotation.
TEST_F(HazardTest, PingPongMovesOnlyWhereItsTypeAndAxisSay) {
    struct Case {
        bool ui;
        PingPongMovement::Type type;
        PingPongMovement::Axis axis;
        bool moves;
    };
    using T = PingPongMovement::Type;
    using A = PingPongMovement::Axis;
    for (const Case c : {Case{false, T::positon, A::y, true}, Case{false, T::rotation, A::x, true},
                         Case{true, T::positon, A::x, true}, Case{true, T::positon, A::z, false},
                         Case{true, T::rotation, A::z, true}, Case{true, T::rotation, A::y, false}}) {
        // A new world for each case removes the mover of the case before.
        world.emplace();
        auto* mover = Built([&] {
            GameObject* go = c.ui ? GameObject::CreateUI("Swing") : GameObject::Create("Swing");
            go->layer = c.ui ? 5 : 0;
            auto* m = go->AddComponent<PingPongMovement>();
            m->type = c.type;
            m->axis = c.axis;
            m->targetValue = 2.f;
            m->speed = 3.f;
            return m;
        });
        // After about 0.5 s at speed 3 the offset is 2 * sin(1.5), roughly 1.99, far from the zero
        // that an idle mover would show.
        Frames(30);
        EXPECT_EQ(mover->isUi, c.ui);
        // Computed from the same frame time the mover last used, so both sides describe the same
        // moment.
        const float expected = mover->Offset(Time::time());
        const float read = mover->GetCurrentValue();
        if (c.moves) {
            // A negative rotation reads back near 360 and has to be folded before comparing.
            // Positions are compared as they are.
            const float got = c.type == T::rotation && read > 180.f ? read - 360.f : read;
            EXPECT_NEAR(got, expected, 1e-3f) << static_cast<int>(c.type) << static_cast<int>(c.axis);
            // Guards the check above: with an expected value near zero, a mover that stood still
            // would pass too.
            EXPECT_GT(std::fabs(expected), 0.1f);
        } else {
            EXPECT_FLOAT_EQ(read, 0.f) << "ignored: value unchanged";
            // The whole position and rotation are compared, so movement on a wrong axis would be
            // noticed as well.
            EXPECT_EQ(mover->transform()->localPosition(), Vector3::zero());
            EXPECT_EQ(mover->transform()->localEulerAngles(), Vector3::zero());
        }
    }
}

TEST_F(HazardTest, PingPongStaysWithinItsAmplitude) {
    // Needs no game object, since Offset works from the fields and the time passed in.
    PingPongMovement m;
    m.targetValue = 1.5f;
    m.speed = 2.f;
    // Ten seconds at speed 2 cover 20 radians, a little over three full swings.
    for (float t = 0; t < 10.f; t += 0.05f) {
        EXPECT_LE(std::fabs(m.Offset(t)), 1.5f + 1e-5f);
    }
    // At speed 2 the sine's argument is 2 * PI / 4 = PI / 2.
    EXPECT_NEAR(m.Offset(Mathf::PI / 4.f), 1.5f, 1e-4f);  // sin = 1: the top
}

TEST_F(HazardTest, RotateTurnsOnceEvery3Point6SecondsAndMovementSlides) {
    auto* spinner = Built([] {
        GameObject* go = GameObject::Create("Spinner");
        // Starting at 30 rather than 0 shows that the turn continues from the object's own angles.
        go->transform()->SetEulerAngles({0, 30, 0});
        return go->AddComponent<Rotate>();
    });
    auto* slider = Built([] {
        auto* m = GameObject::Create("Slider")->AddComponent<Movement>();
        m->movementVector = {2, 0, -1};
        return m;
    });
    Frames(1);  // Start: the angles remembered, then the first turn step
    const float first = spinner->angle.y;
    // At 100 degrees a second one frame adds 1.667, giving 31.667. The same rate makes 1.8 s half
    // a turn.
    EXPECT_NEAR(first, 30.f + 100.f / 60.f, 1e-3f);
    Seconds(1.8);
    EXPECT_NEAR(spinner->transform()->eulerAngles().y, first + 180.f, 1e-2f);
    Seconds(1.8);
    // The component's own angle keeps growing, here to about 391.67, while the transform reads
    // back about 31.67. That is why the next check compares them through DeltaAngle.
    EXPECT_NEAR(spinner->angle.y, first + 360.f, 1e-2f) << "one turn in 3.6 s";
    EXPECT_NEAR(Mathf::DeltaAngle(spinner->transform()->eulerAngles().y, first), 0.f, 1e-2f);
    const Vector3 p = slider->transform()->position();
    // The slider has moved since the first frame, so its position is its movementVector times the
    // elapsed time.
    EXPECT_NEAR(p.x, 2.f * Time::time(), 1e-3f);
    EXPECT_NEAR(p.z, -Time::time(), 1e-3f);
}

TEST_F(HazardTest, BlendModesWriteTheirSettings) {
    struct Case {
        AutoTransparent::BlendMode mode;
        int src, dst, zwrite;
        bool test, blend, premultiply;
        int queue;
    };
    using B = AutoTransparent::BlendMode;
    // Each mode is expected to leave at most one of the three keywords on. Opaque wants none,
    // which makes it the plainest check of the clearing.
    for (const Case c : {Case{B::Opaque, 1, 0, 1, false, false, false, -1},
                         Case{B::Cutout, 1, 0, 1, true, false, false, 2450},
                         Case{B::Fade, 5, 10, 0, false, true, false, 3000},
                         Case{B::Transparent, 1, 10, 0, false, false, true, 3000}}) {
        Material m;
        m.EnableKeyword("_ALPHATEST_ON");  // a leftover the mode must clear unless it wants it
        AutoTransparent::ChangeRenderMode(m, c.mode);
        EXPECT_EQ(m.GetInt("_SrcBlend"), c.src);
        EXPECT_EQ(m.GetInt("_DstBlend"), c.dst);
        EXPECT_EQ(m.GetInt("_ZWrite"), c.zwrite);
        EXPECT_EQ(m.IsKeywordEnabled("_ALPHATEST_ON"), c.test);
        EXPECT_EQ(m.IsKeywordEnabled("_ALPHABLEND_ON"), c.blend);
        EXPECT_EQ(m.IsKeywordEnabled("_ALPHAPREMULTIPLY_ON"), c.premultiply);
        EXPECT_EQ(m.rawRenderQueue(), c.queue);
    }
}

// Two placeholders call for a barrier while the pool holds one spare, so the test covers both a
// normal placement and an exhausted pool.
TEST_F(HazardTest, PlaceBarrierTakesOneSpareFromThePoolPerPlaceholder) {
    auto* tool = Built([] {
        GameObject* root = GameObject::Create("Course");
        auto* t = root->AddComponent<PlaceBarrier>();
        for (int i = 0; i < 3; ++i) {
            GameObject* ph = GameObject::Create("Placeholder" + std::to_string(i), root->transform());
            // The placeholders stand at x = 0, 4 and 8 but share z and heading, so the checks
            // below hold whichever barrier placeholder got the spare.
            ph->transform()->SetPosition({static_cast<float>(i) * 4.f, 0, 10});
            ph->transform()->SetEulerAngles({0, 45, 0});
            // The mesh name tells the kinds apart: the first two are "barier" and the third is
            // "cone".
            ph->AddComponent<MeshFilter>()->mesh =
                Mesh::Composite(i == 2 ? "cone" : "barier", {Mesh::Part{}});
            ph->AddComponent<MeshRenderer>();
        }
        GameObject* pool = GameObject::Create("Pool");
        for (int i = 0; i < 1; ++i) GameObject::Create("Barrier" + std::to_string(i), pool->transform());
        t->barierType1 = pool->transform();
        return t;
    });
    Frames(1);
    // Collects the placeholders' renderers into barier first, cone included, which gives three
    // entries before anything is placed.
    tool->GetRenderers();
    EXPECT_EQ(tool->barier.size(), 3u);
    tool->PlaceCones();
    GameObject* placed = GameObject::Find("Barrier0");
    ASSERT_NE(placed, nullptr);
    // The spare itself is moved under the course rather than copied, which is also why the pool
    // ends up empty.
    EXPECT_EQ(placed->transform()->parent(), tool->transform());
    EXPECT_NEAR(placed->transform()->position().z, 10.f, 1e-4f);
    EXPECT_NEAR(placed->transform()->eulerAngles().y, 45.f, 1e-3f);
    EXPECT_EQ(tool->barierType1->childCount(), 0) << "one spare, the second barrier placeholder got none";
}

}  // namespace
}  // namespace td::test
