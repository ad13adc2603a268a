/*
 * Exercises simulated ads whose results are scripted in advance and delivered by polling. A show
 * takes its outcome from a queue or, once that is empty, from a default, and its callback runs
 * inside a later Poll, not inside the call that started it. A request made while ads are not
 * ready, or while another is on screen, is still recorded and still reports, but as a failure. The
 * tests drive shows and polls by hand and compare the reported values with the recorded requests.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/services/ad_simulator.h"

namespace td {
namespace {

// Shows one rewarded video and polls until it reports; returns every value reported.
std::vector<bool> ShowAndCollect(AdSimulator& ads, int polls = 1) {
    // The callback refers to this local vector, so polls must be large enough for the show to
    // finish here; a later report would write to a vector that is gone.
    std::vector<bool> reported;
    ads.ShowRewardedVideo("default", [&](bool rewarded) { reported.push_back(rewarded); });
    for (int i = 0; i < polls; ++i) ads.Poll();
    return reported;
}

TEST(AdSimulator, QueuedOutcomesPlayInOrderThenTheDefault) {
    AdSimulator ads;
    ads.QueueRewardedOutcome(RewardedOutcome::Rewarded);
    ads.QueueRewardedOutcome(RewardedOutcome::Closed);
    ads.QueueRewardedOutcome(RewardedOutcome::FailedToShow);
    ads.QueueRewardedOutcome(RewardedOutcome::RewardedTwice);
    EXPECT_EQ(ShowAndCollect(ads), std::vector<bool>{true});
    EXPECT_EQ(ShowAndCollect(ads), std::vector<bool>{false});
    EXPECT_EQ(ShowAndCollect(ads), std::vector<bool>{false});
    // RewardedTwice calls the same callback two times for one show. The extra parentheses keep the
    // comma in the braces from splitting the macro's arguments.
    EXPECT_EQ(ShowAndCollect(ads), (std::vector<bool>{true, true}));
    EXPECT_EQ(ads.QueuedRewardedOutcomes(), 0u);

    ads.SetDefaultRewardedOutcome(RewardedOutcome::Closed);
    EXPECT_EQ(ShowAndCollect(ads), std::vector<bool>{false});
    // One reward comes from Rewarded and two from RewardedTwice, which makes 3. The requests
    // number 5: four queued outcomes and one default.
    EXPECT_EQ(ads.RewardsReported(), 3);
    EXPECT_EQ(ads.Requests().size(), 5u);
}

TEST(AdSimulator, ReportsOnlyFromPollAfterTheShowLasted) {
    AdSimulator ads;
    // With three polls per show, the first two report nothing and the third delivers the result
    // and ends the show.
    ads.SetShowPolls(3);
    int calls = 0;
    ads.ShowRewardedVideo("default", [&](bool) { ++calls; });
    EXPECT_EQ(calls, 0);  // never inside the call
    EXPECT_TRUE(ads.IsShowing());
    EXPECT_FALSE(ads.IsRewardedVideoReady());
    ads.Poll();
    ads.Poll();
    EXPECT_EQ(calls, 0);
    ads.Poll();
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(ads.IsShowing());
    EXPECT_TRUE(ads.IsRewardedVideoReady());
}

TEST(AdSimulator, NotReadyFailsWithoutUsingAScriptedOutcome) {
    AdSimulator ads;
    ads.SetRewardedReady(false);
    ads.QueueRewardedOutcome(RewardedOutcome::RewardedTwice);
    EXPECT_EQ(ShowAndCollect(ads), std::vector<bool>{false});
    ASSERT_EQ(ads.Requests().size(), 1u);
    EXPECT_FALSE(ads.Requests()[0].wasReady);
    // The refused show left RewardedTwice in the queue, so the next show that can run plays it.
    EXPECT_EQ(ads.QueuedRewardedOutcomes(), 1u);

    ads.SetRewardedReady(true);
    EXPECT_EQ(ShowAndCollect(ads), (std::vector<bool>{true, true}));
}

TEST(AdSimulator, SecondShowWhileOneIsOnScreenFails) {
    AdSimulator ads;
    ads.SetShowPolls(2);
    std::vector<bool> first;
    std::vector<bool> second;
    ads.ShowRewardedVideo("default", [&](bool r) { first.push_back(r); });
    // This request fails on the first poll, although the show on screen needs two. The running
    // show is not disturbed and still reports its reward on the second poll.
    ads.ShowRewardedVideo("default", [&](bool r) { second.push_back(r); });
    ads.Poll();
    EXPECT_EQ(second, std::vector<bool>{false});
    EXPECT_TRUE(first.empty());
    ads.Poll();
    EXPECT_EQ(first, std::vector<bool>{true});
    EXPECT_FALSE(ads.Requests()[1].wasReady);
}

TEST(AdSimulator, ShowStartedFromACallbackReportsOnALaterPoll) {
    AdSimulator ads;
    std::vector<int> order;
    ads.ShowRewardedVideo("default", [&](bool) {
        order.push_back(1);
        // The new show is added while Poll is delivering callbacks. It must not be served by that
        // same Poll, so order holds just 1 after the first poll and gains 2 on the second.
        ads.ShowRewardedVideo("default", [&](bool) { order.push_back(2); });
    });
    ads.Poll();
    EXPECT_EQ(order, std::vector<int>{1});
    ads.Poll();
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

TEST(AdSimulator, InterstitialAlwaysReportsItsCloseStatus) {
    AdSimulator ads;
    std::vector<bool> statuses;
    auto record = [&](bool status) { statuses.push_back(status); };
    ads.QueueInterstitialOutcome(InterstitialOutcome::FailedToShow);
    ads.ShowInterstitial("Inter", record);
    ads.Poll();
    ads.ShowInterstitial("Inter", record);  // default: shown and closed
    EXPECT_TRUE(ads.IsShowing());
    ads.Poll();
    ads.SetInterstitialReady(false);
    ads.ShowInterstitial("Inter", record);
    ads.Poll();
    // The three values are the queued failure, the default close and the request made while not
    // ready, in that order.
    EXPECT_EQ(statuses, (std::vector<bool>{false, true, false}));
    ASSERT_EQ(ads.Requests().size(), 3u);
    EXPECT_EQ(ads.Requests()[0].kind, AdKind::Interstitial);
    EXPECT_EQ(ads.Requests()[0].placement, "Inter");
    EXPECT_FALSE(ads.Requests()[2].wasReady);
    // A true status here means that the ad was shown and closed; it does not count as a reward.
    EXPECT_EQ(ads.RewardsReported(), 0);
}

}  // namespace
}  // namespace td
