#pragma once
// The headless ad mediation: a simulator that says ready or not, plays scripted outcomes and
// remembers every show request. Tests and automation scripts queue the outcomes of the next
// shows in advance; when the queue is empty the default outcome applies (a rewarded video pays,
// an interstitial closes normally).
//
// A show lasts a set number of polls (one by default) and then reports from Poll(). Only one ad
// shows at a time: while one shows, nothing is ready and another show request fails. A request
// made while no ad is ready reports failure (false) on the next poll and uses up no scripted
// outcome.
#include <cstddef>
#include <deque>
#include <string>
#include <vector>

#include "engine/services/poll_queue.h"
#include "platform/ads.h"

namespace td {

enum class RewardedOutcome {
    Rewarded,       // watched to the end: reports true once
    Closed,         // skipped or closed early: reports false
    FailedToShow,   // the mediation could not show it: reports false without showing
    RewardedTwice,  // a misbehaving mediation: reports true twice for one show
};

enum class InterstitialOutcome {
    Closed,        // shown and closed: reports true
    FailedToShow,  // reports false without showing
};

enum class AdKind { RewardedVideo, Interstitial };

struct AdShowRequest {
    AdKind kind;
    std::string placement;
    bool wasReady;  // an ad was ready when it was asked for
};

class AdSimulator final : public AdsService {
public:
    void SetRewardedReady(bool ready) { rewardedReady = ready; }
    void SetInterstitialReady(bool ready) { interstitialReady = ready; }
    void QueueRewardedOutcome(RewardedOutcome outcome) { rewardedOutcomes.push_back(outcome); }
    void QueueInterstitialOutcome(InterstitialOutcome outcome) { interstitialOutcomes.push_back(outcome); }
    void SetDefaultRewardedOutcome(RewardedOutcome outcome) { defaultRewarded = outcome; }
    void SetDefaultInterstitialOutcome(InterstitialOutcome outcome) { defaultInterstitial = outcome; }
    // Polls a shown ad stays on screen before it reports (at least 1).
    void SetShowPolls(int polls) { showPolls = polls < 1 ? 1 : polls; }

    const std::vector<AdShowRequest>& Requests() const { return requests; }
    std::size_t QueuedRewardedOutcomes() const { return rewardedOutcomes.size(); }
    std::size_t QueuedInterstitialOutcomes() const { return interstitialOutcomes.size(); }
    // How many times a reward was reported (true sent to a rewarded-video callback).
    int RewardsReported() const { return rewardsReported; }
    int DebuggerOpenings() const { return debuggerOpenings; }
    bool IsShowing() const { return showing; }

    bool IsRewardedVideoReady() const override { return rewardedReady && !showing; }
    bool IsInterstitialReady() const override { return interstitialReady && !showing; }
    void ShowRewardedVideo(std::string_view placement, RewardedCallback onCompleted) override;
    void ShowInterstitial(std::string_view placement, InterstitialCallback onClosed) override;
    void OpenMediationDebugger() override;
    void Poll() override { deliveries.Poll(); }

private:
    bool rewardedReady = true;
    bool interstitialReady = true;
    bool showing = false;
    int showPolls = 1;
    int rewardsReported = 0;
    int debuggerOpenings = 0;
    RewardedOutcome defaultRewarded = RewardedOutcome::Rewarded;
    InterstitialOutcome defaultInterstitial = InterstitialOutcome::Closed;
    std::deque<RewardedOutcome> rewardedOutcomes;
    std::deque<InterstitialOutcome> interstitialOutcomes;
    std::vector<AdShowRequest> requests;
    PollQueue deliveries;
};

}  // namespace td
