// The level's own widgets in the real level scene: the hand on the pad until the first touch,
// the level banner at the first touch (also after RESTART), the progress bar filling on the way
// to the finish, and the steering pad turning in place and going whole at the level's end.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "content/garage/garage_builder.h"
#include "content/levels/level_hud.h"
#include "game/driving/car_controller.h"
#include "game/flow/game_play.h"
#include "platform/input.h"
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

// The steering pad turns about its hub as the finger drags: at full lock either way it is turned
// and stands where it stood, and it comes back upright when the finger lifts. (It turned about its
// bottom edge, so the wheel swung sideways under the finger as it steered.)
TEST_F(LevelWidgetsTest, TheSteeringPadTurnsAboutItsHubAndStaysInPlace) {
    BootToLevel();
    world->RunFrames(5);
    GameObject* pad = UiAutomation::Find(content::kSteeringControlName);
    ASSERT_NE(pad, nullptr);
    auto centre = [pad] {
        return RectTransformUtility::WorldCornersToScreenRect(pad->rectTransform()).center();
    };
    const Vector2 before = centre();
    const float fullLock = content::kSteeringFullLockShare * static_cast<float>(Screen::width());
    for (const float side : {1.f, -1.f}) {
        SCOPED_TRACE(side > 0 ? "to the right" : "to the left");
        InputFeed::PointerPressed(before);
        world->RunFrames(2);
        InputFeed::PointerMoved({before.x + side * fullLock, before.y});
        world->RunFrames(5);
        const float turned = pad->transform()->localEulerAngles().z;
        EXPECT_GT(std::min(std::abs(turned), std::abs(360.f - turned)), 90.f) << "the pad did not turn";
        const Vector2 at = centre();
        EXPECT_NEAR(at.x, before.x, 1.f) << "the pad moved sideways as it turned";
        EXPECT_NEAR(at.y, before.y, 1.f);
        InputFeed::PointerReleased({before.x + side * fullLock, before.y});
        world->RunFrames(2);
        EXPECT_NEAR(centre().x, before.x, 1.f);
    }
}

// A level played again by RESTART comes up while the game state is still the old level's Running,
// for the moment until the scene loader resets it. The banner and the progress bar wait for this
// level's own first touch: the banner of the level before showed over "HOLD TO PLAY" and none
// showed at the first touch.
TEST_F(LevelWidgetsTest, AfterRestartTheBannerWaitsForTheLevelsFirstTouch) {
    BootToLevel();
    ASSERT_TRUE(UiAutomation::Press(UiAutomation::Find(content::kSteeringControlName)).ok());
    world->RunFrames(30);
    UiAutomation::Release();
    ASSERT_TRUE(Shown("LevelBanner"));
    Tap("restartButton");
    ASSERT_TRUE(RunUntil([&] { return ActiveScene() != 2; }, 10)) << "the level was not left";
    bool early = false;
    auto watch = [&] {
        if (ActiveScene() == 2 && (Shown("LevelBanner") || Shown("LevelProgress"))) early = true;
    };
    ASSERT_TRUE(RunUntil(
        [&] {
            watch();
            return ActiveScene() == 2 && State() == GameStates::Ready && !Shown("loading2");
        },
        20))
        << "the level never became playable again";
    for (int frame = 0; frame < 180; ++frame) {  // past a banner shown at the load
        world->RunFrames(1);
        watch();
    }
    EXPECT_FALSE(early) << "the banner or the progress bar showed before the first touch";
    ASSERT_TRUE(UiAutomation::Press(UiAutomation::Find(content::kSteeringControlName)).ok());
    world->RunFrames(3);
    EXPECT_TRUE(Shown("LevelBanner")) << "no banner at the first touch";
    EXPECT_EQ(TextOf("LevelBanner/Title"), "LEVEL 1");
    EXPECT_TRUE(Shown("LevelProgress"));
    UiAutomation::Release();
}

// At the level's end the steering picture goes whole: no image of the pad is drawn after a win
// at the finish or a loss by the last life, and the garage's round trip (its in-level controls
// off, then on) brings all of it back. (The pad's own image went and its halo stayed on screen as
// a lone white ring over the win and fail cards.)
TEST_F(LevelWidgetsTest, TheSteeringPictureGoesWholeAtTheLevelsEnd) {
    auto drawn = [] {
        int n = 0;
        GameObject* pad = UiAutomation::Find(content::kSteeringControlName);
        for (Image* image : pad->GetComponentsInChildren<Image>(true))
            if (image->enabled() && image->gameObject()->activeInHierarchy()) ++n;
        return n;
    };
    for (const bool win : {true, false}) {
        SCOPED_TRACE(win ? "a win at the finish" : "the last life lost");
        BootToLevel();
        world->RunFrames(5);
        const int before = drawn();
        ASSERT_GE(before, 2) << "the pad and its halo";
        Tap("CarSelectionButton");
        world->RunFrames(30);
        Tap(content::kGarageBackButtonName);
        world->RunFrames(40);
        EXPECT_EQ(drawn(), before) << "the garage's round trip left the steering picture changed";
        ASSERT_TRUE(UiAutomation::Press(UiAutomation::Find(content::kSteeringControlName)).ok());
        world->RunFrames(3);
        UiAutomation::Release();
        if (win) {
            CarController::instance->PreLevelUp();
        } else {
            for (int hit = 0; hit < 3; ++hit) GamePlay::instance->Hit();
        }
        world->RunFrames(5);
        EXPECT_EQ(drawn(), 0) << "a part of the steering picture stays on screen";
        TearDown();
        SetUp();
    }
}

}  // namespace
}  // namespace td::test
