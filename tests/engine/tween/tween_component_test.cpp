/*
 * Checks the component that plays a tween on its own object. Its fields are filled in inside a
 * BuildScope, and once the scope has ended the tween is running with them. From there the tests
 * step the world frame by frame, 60 to the second, and follow the tween through disabling,
 * enabling, copying and destruction. Scale tweens are looked up by game object, fades by the image
 * they change.
 */
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "platform/log.h"
#include "platform/tween.h"
#include "platform/ui.h"

namespace td {
namespace {

class TweenComponentTest : public ::testing::Test {
protected:
    World world;

    // A pulse on `go`: scale up to 1.5 in 0.5 s and back (a two-pass yoyo), as a counter's pulse.
    TweenAnimation* AddPulse(GameObject* go) {
        auto* pulse = go->AddComponent<TweenAnimation>();
        pulse->kind = TweenAnimation::Kind::Scale;
        pulse->to = {1.5f, 1.5f, 1.5f, 0};
        // This is the length of one pass: 15 frames up and, with two yoyo loops, 15 frames back.
        pulse->duration = 0.25f;
        pulse->loops = 2;
        pulse->loopType = LoopType::Yoyo;
        pulse->ease = EaseType::Linear;
        return pulse;
    }
};

TEST_F(TweenComponentTest, PlaysOnEnableAndCountsAsTweeningOnItsObject) {
    GameObject* label = nullptr;
    {
        BuildScope scope;
        label = GameObject::CreateUI("counter");
        AddPulse(label);
    }
    EXPECT_TRUE(Tween::IsTweening(label));
    world.RunFrames(15);
    EXPECT_NEAR(label->transform()->localScale().x, 1.5f, 1e-3f);
    world.RunFrames(15);
    EXPECT_FALSE(Tween::IsTweening(label));
    // The second yoyo pass ends exactly on the starting scale, so plain equality holds.
    EXPECT_EQ(label->transform()->localScale(), Vector3::one());
}

TEST_F(TweenComponentTest, DisableAndEnableReplaysFromTheStart) {
    GameObject* label = GameObject::CreateUI("counter");
    TweenAnimation* pulse = nullptr;
    {
        BuildScope scope;
        pulse = AddPulse(GameObject::CreateUI("icon", label->transform()));
    }
    world.RunFrames(10);
    GameObject* icon = pulse->gameObject();
    // Ten of the 15 frames of the upward pass give about 1 + 0.5 * 10 / 15 = 1.33.
    EXPECT_GT(icon->transform()->localScale().x, 1.2f);
    icon->SetActive(false);
    EXPECT_FALSE(Tween::IsTweening(icon));
    const Vector3 held = icon->transform()->localScale();
    world.RunFrames(10);
    EXPECT_EQ(icon->transform()->localScale(), held);  // killed where it was
    icon->SetActive(true);
    // Enabling puts the captured scale back at once, before any frame runs. Starting from the held
    // scale instead would make the pulse drift with each interruption.
    EXPECT_EQ(icon->transform()->localScale(), Vector3::one());  // back to the captured start
    EXPECT_TRUE(pulse->IsPlaying());
    world.RunFrames(30);
    EXPECT_FALSE(pulse->IsPlaying());
}

TEST_F(TweenComponentTest, CopiesPlayTheirOwnTween) {
    GameObject* original = nullptr;
    TweenAnimation* pulse = nullptr;
    {
        BuildScope scope;
        original = GameObject::CreateUI("text");
        pulse = AddPulse(original);
        // Long enough that both tweens are still in their first pass when they are checked.
        pulse->duration = 1.f;
    }
    world.RunFrames(5);
    GameObject* copy = Instantiate(original);
    EXPECT_TRUE(Tween::IsTweening(copy));
    EXPECT_TRUE(Tween::IsTweening(original)) << "the copy's start must not kill the original's tween";
    // The copy's tween must be tied to the copy alone, so it outlives the original.
    DestroyImmediate(original);
    world.RunFrames(5);
    EXPECT_TRUE(Tween::IsTweening(copy));
}

TEST_F(TweenComponentTest, FadeAndFillTargetTheGraphic) {
    GameObject* go = nullptr;
    Image* image = nullptr;
    TweenAnimation* fade = nullptr;
    {
        BuildScope scope;
        go = GameObject::CreateUI("notice");
        image = go->AddComponent<Image>();
        fade = go->AddComponent<TweenAnimation>();
        fade->kind = TweenAnimation::Kind::Fade;
        fade->useFrom = true;
        // A fade reads only the first component of `from` and `to`, as the alpha.
        fade->from = {0, 0, 0, 0};
        fade->to = {1, 0, 0, 0};
        fade->duration = 0.5f;
    }
    EXPECT_EQ(image->color.a, 0.f);  // starts from `from`
    EXPECT_TRUE(Tween::IsTweening(image));
    world.RunFrames(30);
    EXPECT_EQ(image->color.a, 1.f);

    int errors = 0;
    // Adds 1 for each error line, since the comparison converts to 0 or 1.
    Log::SetSink([&](LogLevel level, std::string_view) { errors += level == LogLevel::Error; });
    TweenAnimation* fill = nullptr;
    {
        BuildScope scope;
        fill = GameObject::CreateUI("bar")->AddComponent<TweenAnimation>();
        fill->kind = TweenAnimation::Kind::Fill;
    }
    // The sink refers to the local `errors`, so it is removed before that variable goes away, but
    // after the scope's end, where the tween would start.
    Log::SetSink(nullptr);
    EXPECT_FALSE(fill->IsPlaying()) << "no image on its object: nothing to tween";
    EXPECT_EQ(errors, 1);
}

}  // namespace
}  // namespace td
