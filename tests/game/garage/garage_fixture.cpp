/*
 * Takes a test from a level boot to the open garage by tapping named controls, running frames
 * after each tap so the scene reacts before anything is checked.
 */
#include "tests/game/garage/garage_fixture.h"

namespace td::test {

void GarageTest::SetUp() {
    LevelTest::SetUp();
    sounds::RegisterGameSounds();  // the clicks and the confetti are heard
}

void GarageTest::OpenGarage(int32_t cash) {
    // Set before the boot, since the balance decides which button the menu then shows.
    Keys::CurrentCash.Set(cash);
    ASSERT_TRUE(BootToLevel(1));
    TapGarageButton();
    world->RunFrames(30);
    ASSERT_NE(Hub(), nullptr);
    ASSERT_TRUE(Hub()->IsShown());
}

void GarageTest::TapGarageButton() {
    GameObject* nudge = UiAutomation::Find("ShopEmphasisButton");
    Tap(nudge && nudge->activeInHierarchy() ? "ShopEmphasisButton" : "CarSelectionButton");
}

void GarageTest::Tap(const std::string& name) {
    const UiActionResult result = UiAutomation::Tap(name);
    // A failure here returns from Tap alone; the caller runs on unless it uses
    // ASSERT_NO_FATAL_FAILURE.
    ASSERT_TRUE(result.ok()) << name << ": " << result.message;
    world->RunFrames(1);
}

void GarageTest::Close() {
    Tap(content::kGarageBackButtonName);
    world->RunFrames(40);  // past the hub's 0.4 s panel refresh
}

std::string GarageTest::CaptionOf(Button* b) {
    // A null button gives the placeholder too.
    Text* t = b ? b->GetComponentInChildren<Text>(true) : nullptr;
    return t ? t->text : "(no caption)";
}

}  // namespace td::test
