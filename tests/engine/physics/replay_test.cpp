// A scene plays the same frames whatever ran before it in the process: the clock starts the new
// scene on a whole fixed step and the simulation starts afresh once the old scene's bodies are
// gone. The bot, scripts and the difficulty report play many levels in one process and rely on it.
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "platform/physics.h"
#include "tests/engine/physics/physics_fixture.h"

namespace td::test {
namespace {

constexpr int kClutter = 40;
constexpr int kStack = 41;

// A pile of boxes dropped in a heap: it leaves the broadphase and the solver's caches shaped.
void BuildClutter() {
    MakeGround();
    for (int i = 0; i < 30; ++i) {
        MakeDynamicBox("junk", {static_cast<float>(i % 5) * 0.7f, 1.f + 0.9f * static_cast<float>(i / 5),
                                0.3f * static_cast<float>(i % 3)});
    }
}

// A box thrown into a small stack: the result depends on the order contacts are solved in.
void BuildStack() {
    MakeGround();
    for (int row = 0; row < 5; ++row) {
        for (int i = 0; i < 5 - row; ++i) {
            const Vector3 at{0.f, 0.5f + static_cast<float>(row),
                             static_cast<float>(i) * 1.01f - 2.f + 0.505f * static_cast<float>(row)};
            MakeDynamicBox("stack", at)->gameObject()->tag = "Stack";
        }
    }
    Rigidbody* thrown = MakeDynamicBox("thrown", {-6, 1.2f, 0.1f});
    thrown->velocity = {9, 1, 0};
}

// Where the thrown box and the top of the stack are, mid-flight after the hit.
Vector3 AfterTheHit(World& world) {
    world.RunFrames(53);
    Vector3 sum;
    for (GameObject* go : GameObject::FindGameObjectsWithTag("Stack"))
        sum = sum + go->transform()->position();
    GameObject* thrown = GameObject::Find("thrown");
    EXPECT_NE(thrown, nullptr);
    return (thrown ? thrown->transform()->position() : Vector3{}) + sum;
}

TEST(Replay, ASceneAfterAnotherPlaysAsInAFreshProcess) {
    Vector3 fresh;
    {
        World world;
        SceneManager::Register(kStack, "stack", BuildStack);
        SceneManager::LoadScene(kStack);
        world.RunFrames(1);
        fresh = AfterTheHit(world);
    }
    World world;
    SceneManager::Register(kClutter, "clutter", BuildClutter);
    SceneManager::Register(kStack, "stack", BuildStack);
    SceneManager::LoadScene(kClutter);
    world.RunFrames(77);  // the load lands on a frame that ends exactly on a fixed step; a fresh
                          // world's first frame ends a third of a step in: without the restart of
                          // the clock the stack scene would get one step fewer in its 54 frames
    SceneManager::LoadScene(kStack);
    world.RunFrames(1);
    const Vector3 after = AfterTheHit(world);
    EXPECT_EQ(after.x, fresh.x);
    EXPECT_EQ(after.y, fresh.y);
    EXPECT_EQ(after.z, fresh.z);
    EXPECT_GT(fresh.x, -5.f) << "the box was thrown";
}

}  // namespace
}  // namespace td::test
