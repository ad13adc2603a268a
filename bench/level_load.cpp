// Loading the level scene with the largest level placed: the scene built (course templates, cars,
// camera, interface), the gameplay controller's set-up that places the level and its
// environment, up to the first frame the player can touch. Target: under one 60 Hz frame
// (16.7 ms).
#include <benchmark/benchmark.h>

#include <memory>

#include "content/levels/level_loader.h"
#include "content/register_content.h"
#include "engine/core/world.h"
#include "engine/prefs/memory_store.h"
#include "game/flow/game_play.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/services.h"

namespace td {
namespace {

// Loads the level scene and runs until its level is placed; the frame count it took.
int LoadLevelScene(World& world, int templateIndex) {
    SceneManager::LoadScene(2);
    world.RunFrames(1);  // the load is carried out at the end of this frame
    GamePlay* play = GamePlay::instance;
    if (!play) return -1;
    // Placing this template rather than the level manager's choice (there is no hub here).
    play->testLevel = true;
    play->testLevelNo = templateIndex;
    world.RunFrames(1);  // pending starts: the gameplay controller places the level
    return play->activeLevel ? 2 : -1;
}

// The level whose placed scene holds the most objects (each level placed once to count them).
int LargestLevel(World& world) {
    int best = 1;
    size_t most = 0;
    for (int id = 1; id <= 22; ++id) {
        if (!content::LoadLevelFile(id).level || LoadLevelScene(world, id - 1) < 0) continue;
        const size_t n = FindObjectsOfType<Transform>(true).size();
        if (n > most) {
            most = n;
            best = id;
        }
    }
    return best;
}

void BM_LevelSceneLoad(benchmark::State& state) {
    Log::SetInfoEnabled(false);
    Services::Reset();
    PlayerPrefs::Install(std::make_unique<MemoryStore>());
    Services::InstallHeadlessDefaults();
    {
        World world;
        content::RegisterContent();
        const int largest = LargestLevel(world);
        // A first load fills the resource cache (environments, materials), as the hub's first
        // level would.
        if (LoadLevelScene(world, largest - 1) < 0) {
            state.SkipWithError("the level scene placed no level");
            return;
        }
        for (auto _ : state) {
            if (LoadLevelScene(world, largest - 1) < 0) {
                state.SkipWithError("the level scene placed no level");
                break;
            }
        }
        state.counters["level"] = largest;
        state.counters["objects"] = static_cast<double>(FindObjectsOfType<Transform>(true).size());
    }
    Services::Reset();
    PlayerPrefs::Install(nullptr);
}
BENCHMARK(BM_LevelSceneLoad)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace
}  // namespace td
