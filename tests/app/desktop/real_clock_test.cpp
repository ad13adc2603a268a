// The player's loop: each frame is fed the real time since the last one, and frames are paced to
// the target frame rate. (Only lower bounds on time: a busy machine may be slower, never faster.)
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <memory>
#include <string>

#include "app/backend_wiring.h"
#include "app/desktop/desktop_app.h"
#include "engine/core/world.h"
#include "platform/engine.h"

namespace td::test {
namespace {

// Remembers the smallest real frame time it saw and quits after a set number of frames.
class FrameClock : public Behaviour {
public:
    float shortest = 1e9f;
    int frames = 0;
    int quitAfter = 1000;
    int exitCode = 0;
    void Update() override {
        if (++frames > 1) shortest = std::min(shortest, Time::unscaledDeltaTime());
        if (frames == quitAfter) Application::Quit(exitCode);
    }
};

class RealClockTest : public ::testing::Test {
protected:
    void SetUp() override {
        desktop::DesktopOptions options;
        options.sound = false;
        std::string error;
        app = desktop::DesktopApp::Open(world, options, error);
        ASSERT_NE(app, nullptr) << error;
        app::InstallWindowRenderer(*app);
        clock = GameObject::Create("Clock")->AddComponent<FrameClock>();
    }
    void TearDown() override { app.reset(); }

    World world{World::Options{false}};
    std::unique_ptr<desktop::DesktopApp> app;
    FrameClock* clock = nullptr;
};

TEST_F(RealClockTest, FramesArePacedToTheTargetRateAndFedTheRealTime) {
    Application::SetTargetFrameRate(30);
    const auto start = std::chrono::steady_clock::now();
    app->RunRealTime(nullptr, 20);
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_EQ(Time::frameCount(), 20);
    EXPECT_GE(wall, 19.0 / 30.0 - 0.01);
    // The engine's real clock follows the wall clock: never ahead of it, and paced like it (the
    // first frame counts one frame slot, as the last one's slot ends the loop).
    EXPECT_LE(Time::unscaledTime(), wall + 0.01);
    EXPECT_GE(Time::unscaledTime(), 20.0 / 30.0 - 0.01);
    EXPECT_GE(clock->shortest, 1.f / 30.f - 0.004f);
}

TEST_F(RealClockTest, TheLoopEndsWhenTheGameQuitsOrIsAskedToStop) {
    clock->quitAfter = 5;
    clock->exitCode = 3;
    EXPECT_EQ(app->RunRealTime(nullptr), 3);
    EXPECT_EQ(Time::frameCount(), 5);

    World other{World::Options{false}};
    const volatile std::sig_atomic_t stop = 1;
    std::string error;
    desktop::DesktopOptions options;
    options.sound = false;
    app.reset();
    auto second = desktop::DesktopApp::Open(other, options, error);
    ASSERT_NE(second, nullptr) << error;
    app::InstallWindowRenderer(*second);
    EXPECT_EQ(second->RunRealTime(&stop), 0);
    EXPECT_EQ(Time::frameCount(), 0) << "a stop asked for before the first frame runs none";
}

}  // namespace
}  // namespace td::test
