/*
 * Gives each content test a fresh headless game and plays it frame by frame. SetUp installs the
 * store and the services before it creates the World, then resets the statics that would carry
 * over from an earlier test; TearDown destroys the World first, while both are still in place. The
 * helpers act through UiAutomation or GameManager and then step frames until the screen shows the
 * result, so a level has to be loaded before PlayLevel is called.
 */
#include "tests/content/content_fixture.h"

namespace td::test {

void ContentTest::SetUp() {
    Services::Reset();
    PlayerPrefs::Install(std::make_unique<MemoryStore>());
    InstallServices();
    world.emplace();
    // A fixed day whose daily reward is paid already, so the balances are the levels' own
    // (the daily reward's own tests clear the date).
    LocalTime::Set(kToday);
    PlayerPrefs::SetString("date_last_vip_reward", LocalTime::Format(kToday));
    SceneLoaader::checkBefore = false;
    SceneLoaader::delaySceneLoader = 0.f;
    UiManager::onceloading = true;
    content::RegisterContent();
    headless = FindHeadlessServices();
}

void ContentTest::TearDown() {
    world.reset();
    Services::Reset();
    PlayerPrefs::Install(nullptr);
}

GameManager::GameStates ContentTest::State() const {
    return GameManager::instance ? GameManager::instance->gameState : GameManager::GameStates::Loading;
}

bool ContentTest::Shown(const std::string& name) const {
    GameObject* go = UiAutomation::Find(name);
    return go && go->activeInHierarchy();
}

std::string ContentTest::TextOf(const std::string& name) const {
    GameObject* go = UiAutomation::Find(name);
    Text* t = go ? go->GetComponent<Text>() : nullptr;
    return t ? t->text : "(no text " + name + ")";
}

bool ContentTest::RunUntil(const std::function<bool()>& done, double seconds) {
    // Time is counted as 60 frames a second, so 10 seconds are at most 600 frames. The condition
    // is tested before each frame and once more after the last.
    for (int64_t frame = 0; frame < static_cast<int64_t>(seconds * 60); ++frame) {
        if (done()) return true;
        world->RunFrames(1);
    }
    return done();
}

void ContentTest::Tap(const std::string& name) {
    const UiActionResult result = UiAutomation::Tap(name);
    // A failed ASSERT leaves only this helper; the calling test goes on.
    ASSERT_TRUE(result.ok()) << name << ": " << result.message;
    world->RunFrames(1);
}

void ContentTest::BootToLevel() {
    SceneManager::LoadScene(0);
    ASSERT_TRUE(RunUntil([&] {
        return ActiveScene() == 2 && State() == GameStates::Ready && !Shown("loading");
    })) << "no playable level after boot";
}

void ContentTest::WaitForNextLevel() {
    // Waiting for loading2 to appear first keeps the second wait from passing before the load has
    // begun.
    ASSERT_TRUE(RunUntil(
        [&] {
            for (const char* decline : {"NothxBtn", "loseBtn"}) {
                if (Shown(decline)) UiAutomation::Tap(decline);
            }
            return Shown("loading2");
        },
        10))
        << "the next level never started loading";
    ASSERT_TRUE(RunUntil([&] { return !Shown("loading2") && State() == GameStates::Ready; }, 10))
        << "the next level never became playable";
}

void ContentTest::PlayLevel(bool win) {
    GameManager::instance->GameStart();
    GameManager::instance->LevelComplete(win ? 2.f : 0.5f, win, true);
    const char* dialogue = win ? "CompleteDialogue" : "FailDialogue";
    ASSERT_TRUE(RunUntil([&] { return Shown(dialogue) || Shown("HardLevelPanel"); }, 5)) << dialogue;
}

int32_t ContentTest::CurrentLevelId() const {
    return LevelManager::instance ? LevelManager::instance->currentLevelId : -1;
}

}  // namespace td::test
