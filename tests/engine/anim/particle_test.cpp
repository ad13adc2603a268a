/*
 * Checks when a ParticleSystem emits, how many particles it holds and when it counts as finished.
 * Make or a local BuildScope sets up one system, the world runs a counted number of 60 Hz frames,
 * and the test reads the counters. Emitting, playing and being alive are separate: emission can
 * end while particles live on, and a stopped system can still hold some.
 */
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "platform/animation.h"

namespace td {
namespace {

class ParticleTest : public ::testing::Test {
protected:
    World world;

    // The fields are set inside the scope, so a system that plays on awake starts with these
    // values and not with the defaults; the tests see it playing before a frame has run.
    ParticleSystem* Make(bool loop, float duration, float lifetime, float rate, bool playOnAwake = true) {
        BuildScope scope;
        auto* ps = GameObject::Create("burst")->AddComponent<ParticleSystem>();
        ps->loop = loop;
        ps->duration = duration;
        ps->startLifetime = lifetime;
        ps->rateOverTime = rate;
        ps->playOnAwake = playOnAwake;
        return ps;
    }
};

TEST_F(ParticleTest, NonLoopingSystemStopsEmittingAfterItsDurationAndStopsWhenEmpty) {
    ParticleSystem* ps = Make(false, 1.f, 0.5f, 10.f);
    EXPECT_TRUE(ps->isPlaying());
    world.RunFrames(59);
    EXPECT_TRUE(ps->isEmitting());
    world.RunFrames(1);  // 1 s
    EXPECT_FALSE(ps->isEmitting());
    EXPECT_TRUE(ps->isPlaying()) << "its last particles are still alive";
    EXPECT_GT(ps->particleCount(), 0);
    world.RunFrames(30);  // every particle has lived its 0.5 s
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_FALSE(ps->IsAlive());
}

TEST_F(ParticleTest, EmitsAtItsRateAndBursts) {
    ParticleSystem* ps = nullptr;
    {
        BuildScope scope;
        ps = GameObject::Create("confetti")->AddComponent<ParticleSystem>();
        ps->duration = 2.f;
        // Longer than the whole test, so no particle dies and the count equals the number emitted
        // so far.
        ps->startLifetime = 10.f;
        ps->rateOverTime = 30.f;
        ps->bursts = {{0.f, 25}, {1.5f, 5}};
    }
    world.RunFrames(1);
    EXPECT_EQ(ps->particleCount(), 25);  // the burst at 0, and half a particle of rate carried over
    world.RunFrames(59);                 // 1 s: 30 from the rate
    EXPECT_EQ(ps->particleCount(), 55);
    // 119 frames at half a particle each give 59.5, so 59 whole ones; with the bursts of 25 and 5
    // that makes 89.
    world.RunFrames(59);  // just short of 2 s: 59 from the rate and the second burst
    EXPECT_EQ(ps->particleCount(), 89);
    world.RunFrames(2);  // a new cycle of the loop began: its burst at 0 again
    EXPECT_EQ(ps->particleCount(), 115);
    EXPECT_TRUE(ps->isPlaying());
}

TEST_F(ParticleTest, ParticlesFlyOutAndRespectTheCap) {
    ParticleSystem* ps = Make(true, 5.f, 5.f, 0.f, false);
    ps->maxParticles = 8;
    ps->startSpeed = 2.f;
    // The rate is 0 and the system was not started, so these are its sole particles. They still
    // move: 2 units a second for 30 frames is a distance of 1.
    ps->Emit(20);
    EXPECT_EQ(ps->particleCount(), 8);
    world.RunFrames(30);
    for (const Particle& p : ps->particles()) {
        EXPECT_NEAR(p.position.magnitude(), 1.f, 1e-3f);
        EXPECT_GT(p.position.z, 0.8f) << "inside the 25 degree cone around forward";
    }
}

TEST_F(ParticleTest, DeactivationClearsAndActivationReplays) {
    ParticleSystem* ps = Make(false, 0.5f, 1.f, 20.f);
    GameObject* go = ps->gameObject();
    world.RunFrames(10);
    EXPECT_GT(ps->particleCount(), 0);
    go->SetActive(false);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isPlaying());
    go->SetActive(true);
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_EQ(ps->time(), 0.f);
}

TEST_F(ParticleTest, StopPauseAndClear) {
    ParticleSystem* ps = Make(true, 1.f, 3.f, 60.f);
    // One particle a frame with a 3 s life: none dies during the test, so a changed count can come
    // from emission alone.
    world.RunFrames(30);
    ps->Pause();
    const int held = ps->particleCount();
    world.RunFrames(30);
    EXPECT_EQ(ps->particleCount(), held);
    EXPECT_TRUE(ps->isPaused());
    ps->Play();  // resumes
    world.RunFrames(10);
    EXPECT_GT(ps->particleCount(), held);
    ps->Stop();
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_TRUE(ps->IsAlive()) << "stopping emission leaves the particles";
    ps->Clear();
    EXPECT_FALSE(ps->IsAlive());
}

TEST_F(ParticleTest, ScaledTimeFreezesUnlessUnscaled) {
    ParticleSystem* scaled = Make(false, 0.5f, 0.1f, 10.f);
    ParticleSystem* unscaled = Make(false, 0.5f, 0.1f, 10.f);
    unscaled->unscaledTime = true;
    Time::SetTimeScale(0.f);
    // The unscaled system needs 0.5 s to emit and 0.1 s for its last particle, 36 frames in all,
    // while the scaled one must not advance.
    world.RunFrames(60);
    EXPECT_TRUE(scaled->isEmitting());
    EXPECT_EQ(scaled->time(), 0.f);
    EXPECT_FALSE(unscaled->isPlaying());
}

TEST_F(ParticleTest, DestroyStopActionRemovesTheObject) {
    ParticleSystem* ps = nullptr;
    {
        BuildScope scope;
        ps = GameObject::Create("coinParticle")->AddComponent<ParticleSystem>();
        ps->loop = false;
        ps->duration = 0.2f;
        ps->startLifetime = 0.2f;
        ps->stopAction = ParticleStopAction::Destroy;
    }
    const Ref<ParticleSystem> ref(ps);
    // Duration and lifetime add up to 0.4 s, or 24 frames. The Ref is tested because the raw
    // pointer dangles once the object is gone.
    world.RunFrames(30);
    EXPECT_FALSE(ref);
}

}  // namespace
}  // namespace td
