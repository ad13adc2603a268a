// `animation`, the scrolling texture of moving surfaces: the main texture's offset follows the
// game time, within one repeat, on the renderer's own material.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/core/world.h"
#include "game/rewards/texture_scroll_animation.h"
#include "platform/rendering.h"

namespace td::test {
namespace {

TEST(TextureScroll, TheOffsetFollowsTheGameTimeWithinOneRepeatOnItsOwnMaterial) {
    World world;
    auto shared = std::make_shared<Material>();
    GameObject* belt = GameObject::Create("Belt");
    auto* renderer = belt->AddComponent<MeshRenderer>();
    renderer->SetSharedMaterial(shared);
    auto* scroll = belt->AddComponent<animation>();
    scroll->scrollSpeed = 0.5f;
    world.RunFrames(150);  // 2.5 s: 1.25 repeats
    ASSERT_EQ(scroll->rend.get(), renderer);
    const Vector2 offset = renderer->material()->mainTextureOffset();
    EXPECT_FLOAT_EQ(offset.x, 0.f);
    EXPECT_NEAR(offset.y, std::fmod(Time::time() * 0.5f, 1.f), 1e-4f);
    EXPECT_LT(offset.y, 1.f);
    EXPECT_EQ(shared->mainTextureOffset().y, 0.f) << "the shared material is left as it is";
}

}  // namespace
}  // namespace td::test
