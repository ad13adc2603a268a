// The brake rule's lights on a real level: lifting the finger lights the active car's brake
// lights for the one-second brake; pressing again puts them out.
#include <gtest/gtest.h>

#include "content/levels/level_hud.h"
#include "platform/ui.h"
#include "tests/content/levels/level_fixture.h"

namespace td::test {
namespace {

using BrakeLightsTest = LevelTest;

TEST_F(BrakeLightsTest, ReleasingTheFingerLightsTheActiveCarsBrakeLights) {
    ASSERT_TRUE(BootToLevel(2));
    GameObject* car = GamePlay::instance->ActiveCarObject();
    ASSERT_NE(car, nullptr);
    Transform* lights = car->transform()->Find("BrakeLights");
    ASSERT_NE(lights, nullptr);
    // The standing car brakes from the start; once its second of brake (and the one-frame-apart
    // sequences it started) is over, the lights are out.
    world->RunFrames(130);
    EXPECT_FALSE(lights->gameObject()->activeSelf());

    ASSERT_TRUE(UiAutomation::Press(UiAutomation::Find(content::kSteeringControlName)).ok());
    world->RunFrames(60);
    EXPECT_FALSE(lights->gameObject()->activeSelf()) << "driving: no brake lights";
    UiAutomation::Release();
    world->RunFrames(5);
    EXPECT_TRUE(lights->gameObject()->activeSelf()) << "released: the brake is on";
    world->RunFrames(60);
    EXPECT_FALSE(lights->gameObject()->activeSelf()) << "the second of brake is over";
    ASSERT_TRUE(UiAutomation::Press(UiAutomation::Find(content::kSteeringControlName)).ok());
    world->RunFrames(2);
    EXPECT_FALSE(lights->gameObject()->activeSelf()) << "pressed again within the second: out at once";
}

}  // namespace
}  // namespace td::test
