// Static colliders leaving the world (a coin picked up, an object destroyed) while others keep
// moving: those that left stay out, the rest are still placed where the game moves them, also
// when the two happen in the same frame, and a collider that comes back is watched again. A
// shape edit is not lost when the list of statics is made again.
#include <gtest/gtest.h>

#include "tests/engine/physics/physics_fixture.h"

namespace td {
namespace {

using test::MakeStaticBox;

// Distance to the first solid hit straight ahead (+z) from (x, 0, 0), or -1 on a miss.
float AheadAt(float x) {
    RaycastHit hit;
    if (!Physics::Raycast({x, 0, 0}, {0, 0, 1}, hit, 1000.f)) return -1.f;
    return hit.distance;
}

TEST(StaticColliders, ThoseThatLeaveStayOutAndTheRestFollowTheirMoves) {
    World world;
    GameObject* walls[6];
    for (int i = 0; i < 6; ++i)
        walls[i] = MakeStaticBox("Wall" + std::to_string(i), {10.f * i, 0, 10}, {4, 4, 1});
    world.RunFrames(2);
    for (int i = 0; i < 6; ++i) EXPECT_NEAR(AheadAt(10.f * i), 9.5f, 1e-3f) << i;

    // In one frame: one leaves, one moves, one moves and is then destroyed.
    walls[0]->SetActive(false);
    walls[1]->transform()->SetPosition({10, 0, 20});
    walls[2]->transform()->SetPosition({20, 0, 30});
    DestroyImmediate(walls[2]);
    world.RunFrames(2);
    EXPECT_EQ(AheadAt(0), -1.f);
    EXPECT_NEAR(AheadAt(10), 19.5f, 1e-3f);
    EXPECT_EQ(AheadAt(20), -1.f);
    EXPECT_NEAR(AheadAt(30), 9.5f, 1e-3f);

    // Moves after a leave are still seen; one that left is not placed while out.
    walls[3]->transform()->SetPosition({30, 0, 40});
    walls[0]->transform()->SetPosition({0, 0, 50});
    world.RunFrames(2);
    EXPECT_NEAR(AheadAt(30), 39.5f, 1e-3f);
    EXPECT_EQ(AheadAt(0), -1.f);

    // Back in, where it was moved to, and watched again.
    walls[0]->SetActive(true);
    world.RunFrames(2);
    EXPECT_NEAR(AheadAt(0), 49.5f, 1e-3f);
    walls[0]->transform()->SetPosition({0, 0, 60});
    world.RunFrames(2);
    EXPECT_NEAR(AheadAt(0), 59.5f, 1e-3f);

    // Most of them leave; the one left is still followed.
    for (int i : {0, 1, 3, 4}) walls[i]->SetActive(false);
    world.RunFrames(2);
    walls[5]->transform()->SetPosition({50, 0, 70});
    world.RunFrames(2);
    EXPECT_NEAR(AheadAt(50), 69.5f, 1e-3f);
    for (int i : {0, 10, 30, 40}) EXPECT_EQ(AheadAt(static_cast<float>(i)), -1.f) << i;
}

// A shape edit is found within 8 steps (a slice of the statics is compared per step), also when
// the list of statics is made again (a collider joins) before the slice reaches the edited one.
TEST(StaticColliders, AShapeEditIsNotLostWhenTheListIsMadeAgain) {
    for (const int framesBeforeTheJoin : {0, 1}) {
        SCOPED_TRACE(framesBeforeTheJoin);
        World world;
        GameObject* walls[16];
        for (int i = 0; i < 16; ++i)
            walls[i] = MakeStaticBox("Wall" + std::to_string(i), {10.f * i, 0, 10}, {4, 4, 1});
        world.RunFrames(2);
        EXPECT_NEAR(AheadAt(150), 9.5f, 1e-3f);

        walls[15]->GetComponent<BoxCollider>()->size = {4, 4, 3};
        world.RunFrames(framesBeforeTheJoin);
        MakeStaticBox("Late", {0, 0, -10}, {1, 1, 1});
        world.RunFrames(12);  // 10 steps: more than the 8 the slices take
        EXPECT_NEAR(AheadAt(150), 8.5f, 1e-3f);
    }
}

}  // namespace
}  // namespace td
