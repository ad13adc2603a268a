/*
 * Loads registered scenes by index and checks what is destroyed, what survives and which scene
 * becomes active. The fixture registers a builder for index 0 and one for 1; a test asks for a
 * load, runs frames for it to happen, then looks objects up by name. The remaining tests follow an
 * asynchronous load's progress, an unknown index and objects created while a scene wakes.
 */
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "platform/log.h"
#include "tests/support/recorder.h"

namespace td {
namespace {

using test::HookLog;
using test::MakeRecorder;

class Scenes : public ::testing::Test {
protected:
    // Members are destroyed in reverse order, so the log must stand before the world, whose
    // teardown still writes to it.
    HookLog log;
    World world;
    void SetUp() override {
        SceneManager::Register(0, "boot", [this] {
            test::Recorder* keeper = MakeRecorder(log, "keeper");
            DontDestroyOnLoad(keeper->gameObject());
            MakeRecorder(log, "bootOnly");
        });
        SceneManager::Register(1, "hub", [this] { MakeRecorder(log, "hubObject"); });
    }
};

TEST_F(Scenes, LoadReplacesTheSceneAndKeepsMarkedObjects) {
    SceneManager::LoadScene(0);
    world.RunFrames(1);
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, 0);
    ASSERT_NE(GameObject::Find("keeper"), nullptr);
    // Refs, not raw pointers, because they can still be tested after the load has destroyed the
    // object.
    Ref<GameObject> keeper(GameObject::Find("keeper"));
    Ref<GameObject> bootOnly(GameObject::Find("bootOnly"));
    SceneManager::LoadScene(1);
    world.RunFrames(1);
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, 1);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "hub");
    EXPECT_TRUE(keeper);
    EXPECT_FALSE(bootOnly);
    EXPECT_EQ(log.Count("bootOnly:OnDestroy"), 1);
    EXPECT_EQ(log.Count("keeper:OnDestroy"), 0);
    EXPECT_EQ(log.Count("keeper:Awake"), 1) << "a kept object is not woken again";
    EXPECT_NE(GameObject::Find("hubObject"), nullptr);
}

TEST_F(Scenes, AsyncLoadReportsProgressThenCompletes) {
    auto op = SceneManager::LoadSceneAsync(1);
    std::vector<float> progress;
    bool doneEvent = false;
    op->completed.AddListener([&] { doneEvent = true; });
    // Progress is noted before each frame, so the list starts at 0 and ends at 0.9, the value
    // ahead of the completing frame; 1 is seen only after the loop. The limit of 10 ends the test
    // if the load never finishes.
    for (int i = 0; i < 10 && !op->isDone; ++i) {
        progress.push_back(op->progress);
        world.RunFrames(1);
    }
    ASSERT_TRUE(op->isDone);
    EXPECT_TRUE(doneEvent);
    EXPECT_FLOAT_EQ(op->progress, 1.f);
    EXPECT_EQ(progress.front(), 0.f);
    EXPECT_FLOAT_EQ(progress.back(), 0.9f);
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_GE(progress.size(), 3u);
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, 1);
}

TEST_F(Scenes, UnknownIndexIsRefusedAndNothingChanges) {
    std::vector<std::string> errors;
    Log::SetSink([&](LogLevel level, std::string_view text) {
        if (level == LogLevel::Error) errors.emplace_back(text);
    });
    SceneManager::LoadScene(0);
    world.RunFrames(1);
    SceneManager::LoadScene(7);
    world.RunFrames(1);
    // The sink holds a reference to the local errors vector, so it must be removed before that
    // vector goes.
    Log::SetSink(nullptr);
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, 0);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("7"), std::string::npos);
}

TEST_F(Scenes, ObjectsCreatedByHooksDuringLoadLandInTheNewScene) {
    struct Spawner : Behaviour {
        void Awake() override { GameObject::Create("spawned"); }
    };
    SceneManager::Register(2, "level", [] { GameObject::Create("level")->AddComponent<Spawner>(); });
    SceneManager::LoadScene(2);
    world.RunFrames(1);
    GameObject* spawned = GameObject::Find("spawned");
    ASSERT_NE(spawned, nullptr);
    EXPECT_EQ(spawned->scene(), &SceneManager::GetActiveScene());
    // Loading another scene removes the spawned object, so it belonged to the level and not to the
    // kept objects.
    SceneManager::LoadScene(1);
    world.RunFrames(1);
    EXPECT_EQ(GameObject::Find("spawned"), nullptr);
}

}  // namespace
}  // namespace td
