// The level's own widgets in the real level scene: the hand on the pad until the first touch,
// the level banner at the first touch, and the progress bar filling on the way to the finish.
#include <gtest/gtest.h>

#include "content/levels/level_hud.h"
#include "tests/content/content_fixture.h"

namespace td::test {
namespace {

class LevelWidgetsTest : public ContentTest {};

TEST_F(LevelWidgetsTest, TheHandTheBannerAndTheProgressBarFollowTheLevel) {
    BootToLevel();
    world->RunFrames(5);
    EXPECT_TRUE(Shown("Hand"));
    EXPECT_FALSE(Shown("LevelBanner"));
    EXPECT_FALSE(Shown("LevelProgress"));
    // The hand swings sideways.
    const float before = UiAutomation::Find("Hand")->rectTransform()->anchoredPosition.x;
    world->RunSeconds(0.3);
    EXPECT_GT(std::abs(UiAutomation::Find("Hand")->rectTransform()->anchoredPosition.x - before), 20.f);

    ASSERT_TRUE(UiAutomation::Press(UiAutomation::Find(content::kSteeringControlName)).ok());
    world->RunFrames(3);
    EXPECT_FALSE(Shown("Hand"));
    EXPECT_TRUE(Shown("LevelBanner"));
    EXPECT_EQ(TextOf("LevelBanner/Title"), "LEVEL 1");
    EXPECT_TRUE(Shown("LevelProgress"));
    const Image* fill = UiAutomation::Find("LevelProgress/Track/Fill")->GetComponent<Image>();
    const float early = fill->fillAmount;
    world->RunSeconds(3.0);
    EXPECT_FALSE(Shown("LevelBanner")) << "the banner stays";
    EXPECT_GT(fill->fillAmount, early + 0.05f) << "the bar does not fill as the car drives";
    UiAutomation::Release();
}

}  // namespace
}  // namespace td::test
