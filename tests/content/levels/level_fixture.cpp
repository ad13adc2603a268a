/*
 * Gives each test a fresh world and boots the game through its own scenes to a chosen level.
 * BootToLevel stores the level in the player keys and loads scene 0; RunUntil then steps the world
 * until that level can take a touch.
 */
#include "tests/content/levels/level_fixture.h"

namespace td::test {

void LevelTest::SetUp() {
    Services::Reset();
    PlayerPrefs::Install(std::make_unique<MemoryStore>());
    Services::InstallHeadlessDefaults();
    world.emplace();
    SceneLoaader::checkBefore = false;
    SceneLoaader::delaySceneLoader = 0.f;
    UiManager::onceloading = true;
    content::RegisterContent();
}

void LevelTest::TearDown() {
    // The world goes first, while the services and the store are still installed.
    world.reset();
    Services::Reset();
    PlayerPrefs::Install(nullptr);
}

bool LevelTest::RunUntil(const std::function<bool()>& done, double seconds) {
    // Sixty frames count as one second, so 30 seconds allow 1800 frames.
    for (int64_t frame = 0; frame < static_cast<int64_t>(seconds * 60); ++frame) {
        if (done()) return true;
        world->RunFrames(1);
    }
    return done();
}

bool LevelTest::BootToLevel(int id) {
    // The keys count levels from 0: level 1 is stored as 0.
    Keys::MainLevelNo.Set(id - 1);
    Keys::ListLevelNo.Set(id - 1);
    Keys::LevelId.Set(id - 1);
    Keys::RateUsDemo.Set(1);
    SceneManager::LoadScene(0);
    return RunUntil([] {
        GameManager* gm = GameManager::instance;
        GamePlay* play = GamePlay::instance;
        GameObject* control = UiAutomation::Find(content::kSteeringControlName);
        return SceneManager::GetActiveScene().buildIndex == 2 && gm && gm->gameState == GameStates::Ready &&
               play && play->activeLevel && play->activeCar && control && UiAutomation::CanTap(control).ok();
    });
}

}  // namespace td::test
