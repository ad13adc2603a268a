// The desktop's video ads: an overlay with a countdown; the reward only for watching to the end.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "app/desktop/desktop_ads.h"
#include "engine/core/world.h"
#include "platform/input.h"
#include "platform/services.h"
#include "platform/ui.h"

namespace td::test {
namespace {

// Keeps every reported result in order, so comparing with a one-element list catches a missing
// report and a repeated one alike. The callback holds a pointer to this object, which therefore
// has to outlive the ad.
struct Outcomes {
    std::vector<bool> results;
    AdsService::RewardedCallback Collect() {
        return [this](bool v) { results.push_back(v); };
    }
};

class DesktopAdsTest : public ::testing::Test {
protected:
    // The members already exist when this body runs, and the destructor's Reset runs before they
    // are destroyed, so the ads service goes while the world and `outcomes` are still there. `ads`
    // points into Services and is valid only until that Reset.
    DesktopAdsTest() {
        Services::Reset();
        // Rewarded videos last 2 s and interstitials 1 s, which is where the countdown texts
        // "Reward in 2" and "Ad ends in 1" come from.
        ads = &Services::Install(std::make_unique<desktop::DesktopAds>(2.f, 1.f));
        SceneManager::Register(1, "Other", [] { GameObject::Create("OtherScene"); });
    }
    ~DesktopAdsTest() override { Services::Reset(); }

    // Taps the close control as a player would (through the pointer and the hit test).
    void TapClose() {
        ASSERT_TRUE(UiAutomation::Tap("AdCloseButton").ok());
        // The tap only feeds the pointer; the click is handled when the next frame runs.
        world.RunFrames(1);
    }

    World world;
    desktop::DesktopAds* ads = nullptr;
    Outcomes outcomes;
};

TEST_F(DesktopAdsTest, RewardedVideoWatchedToTheEndRewardsOnce) {
    ads->ShowRewardedVideo("coin3x", outcomes.Collect());
    world.RunFrames(1);
    ASSERT_NE(ads->overlay(), nullptr);
    EXPECT_FALSE(ads->IsRewardedVideoReady());
    EXPECT_EQ(UiAutomation::Find("AdCountdown")->GetComponent<Text>()->text, "Reward in 2");

    // Just past the 2 s length: the ad is complete, but the result waits for the close control.
    world.RunSeconds(2.1);
    EXPECT_TRUE(ads->overlay()->completed());
    EXPECT_TRUE(outcomes.results.empty()) << "nothing is reported before the player closes the ad";
    TapClose();
    world.RunFrames(2);

    EXPECT_EQ(outcomes.results, std::vector<bool>{true});
    EXPECT_EQ(ads->overlay(), nullptr);
    EXPECT_EQ(UiAutomation::Find("DesktopAdOverlay"), nullptr);
    EXPECT_TRUE(ads->IsRewardedVideoReady());
    ASSERT_EQ(ads->simulator().Requests().size(), 1u);
    EXPECT_EQ(ads->simulator().Requests()[0].placement, "coin3x");
    EXPECT_EQ(ads->simulator().RewardsReported(), 1);
}

TEST_F(DesktopAdsTest, ClosingARewardedVideoEarlyIsASkip) {
    ads->ShowRewardedVideo("skip_level", outcomes.Collect());
    // Half of the 2 s video has played, so closing now reports false, and the simulator counts no
    // reward.
    world.RunSeconds(1.0);
    TapClose();
    world.RunFrames(2);
    EXPECT_EQ(outcomes.results, std::vector<bool>{false});
    EXPECT_EQ(ads->simulator().RewardsReported(), 0);
}

TEST_F(DesktopAdsTest, TheCountdownRunsInRealTimeWhateverTheTimeScale) {
    // At scale 0 scaled time stands still, so the ad can complete only if its countdown follows
    // unscaled time.
    Time::SetTimeScale(0.f);
    ads->ShowRewardedVideo("coin3x", outcomes.Collect());
    world.RunSeconds(2.1);
    EXPECT_TRUE(ads->overlay()->completed());
    TapClose();
    world.RunFrames(2);
    EXPECT_EQ(outcomes.results, std::vector<bool>{true});
}

TEST_F(DesktopAdsTest, ASecondRequestWhileAnAdShowsFailsWithoutAnotherOverlay) {
    Outcomes second;
    ads->ShowRewardedVideo("first", outcomes.Collect());
    ads->ShowRewardedVideo("second", second.Collect());
    world.RunFrames(2);
    // The second caller is told false at once instead of being queued, while the first has no
    // result yet because its ad is still on screen.
    EXPECT_EQ(second.results, std::vector<bool>{false});
    EXPECT_EQ(FindObjectsOfType<desktop::AdOverlay>().size(), 1u);
    EXPECT_TRUE(outcomes.results.empty());
}

TEST_F(DesktopAdsTest, NoVideoReadyReportsFailureWithoutAnOverlay) {
    ads->simulator().SetRewardedReady(false);
    ads->ShowRewardedVideo("coin3x", outcomes.Collect());
    // Checked before any frame runs: no overlay is created even briefly. The failure is looked for
    // one frame later.
    EXPECT_EQ(ads->overlay(), nullptr);
    world.RunFrames(1);
    EXPECT_EQ(outcomes.results, std::vector<bool>{false});
}

TEST_F(DesktopAdsTest, AnInterstitialCountsAsShownWhenClosedAtAnyTime) {
    std::optional<bool> status;
    ads->ShowInterstitial("level_end", [&](bool s) { status = s; });
    // Three frames are far less than the 1 s length, yet the close below reports true; a rewarded
    // video closed this early would report false.
    world.RunFrames(3);
    EXPECT_EQ(UiAutomation::Find("AdCountdown")->GetComponent<Text>()->text, "Ad ends in 1");
    TapClose();
    world.RunFrames(2);
    EXPECT_EQ(status, std::optional<bool>(true));
}

TEST_F(DesktopAdsTest, TheOverlayIsOnTopOfEverythingAndSurvivesASceneLoad) {
    // A game button under the overlay: the overlay's backdrop takes the press.
    GameObject* canvasObject = GameObject::CreateUI("GameCanvas");
    canvasObject->AddComponent<Canvas>()->sortingOrder = 100;
    GameObject* buttonObject = GameObject::CreateUI("GameButton", canvasObject->transform());
    // The button fills its whole canvas, so without the overlay the press at (100, 100) would land
    // on it and raise `clicks`.
    buttonObject->rectTransform()->StretchToParent();
    buttonObject->AddComponent<Image>();
    int clicks = 0;
    buttonObject->AddComponent<Button>()->onClick.AddListener([&] { ++clicks; });
    world.RunFrames(1);

    ads->ShowRewardedVideo("coin3x", outcomes.Collect());
    world.RunFrames(1);
    // Tap reports what blocks the button; the raw press and release after it check that real
    // pointer input is stopped as well.
    const UiActionResult tap = UiAutomation::Tap("GameButton");
    EXPECT_EQ(tap.status, UiActionStatus::Covered);
    InputFeed::PointerPressed({100, 100});
    InputFeed::PointerReleased({100, 100});
    world.RunFrames(1);
    EXPECT_EQ(clicks, 0);

    // The ad is still running when the scene changes. Its overlay, its countdown and the caller's
    // callback all have to carry over for the true result at the end.
    SceneManager::LoadScene(1);
    world.RunFrames(2);
    ASSERT_NE(ads->overlay(), nullptr);
    EXPECT_EQ(ads->overlay()->GetComponent<Canvas>()->sortingOrder, desktop::AdOverlay::kSortingOrder);
    world.RunSeconds(2.1);
    TapClose();
    world.RunFrames(2);
    EXPECT_EQ(outcomes.results, std::vector<bool>{true});
}

TEST_F(DesktopAdsTest, AnOverlayDestroyedWithoutClosingReportsNoReward) {
    ads->ShowRewardedVideo("coin3x", outcomes.Collect());
    // The countdown is over by now, so the false below shows that the reward depends on the player
    // closing the ad, not on completion alone.
    world.RunSeconds(2.5);
    DestroyImmediate(UiAutomation::Find("DesktopAdOverlay"));
    world.RunFrames(2);
    EXPECT_EQ(outcomes.results, std::vector<bool>{false});
}

}  // namespace
}  // namespace td::test
