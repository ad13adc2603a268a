/*
 * Answers ad requests without showing anything: each request is recorded, its outcome is chosen,
 * and the answer is put in a poll queue. Callbacks therefore run from a later Poll and not inside
 * the show call. The showing flag links both kinds of ad, since it makes both unready from an
 * accepted show until its delivery runs. Deliveries capture this object, so it must outlive their
 * polls.
 */
#include "engine/services/ad_simulator.h"

#include <memory>
#include <utility>

#include "platform/log.h"

namespace td {

void AdSimulator::ShowRewardedVideo(std::string_view placement, RewardedCallback onCompleted) {
    const bool ready = IsRewardedVideoReady();
    requests.push_back({AdKind::RewardedVideo, std::string(placement), ready});
    // The callback is shared because the report closure is copied into the delivery and may call
    // it twice. A reward is counted even when the callback is empty.
    auto callback = std::make_shared<RewardedCallback>(std::move(onCompleted));
    auto report = [this, callback](bool rewarded) {
        if (rewarded) ++rewardsReported;
        if (*callback) (*callback)(rewarded);
    };
    if (!ready) {
        Log::Info("Ads: no rewarded video ready for placement ", placement);
        deliveries.Add(1, [report] { report(false); });
        return;
    }
    RewardedOutcome outcome = defaultRewarded;
    if (!rewardedOutcomes.empty()) {
        outcome = rewardedOutcomes.front();
        rewardedOutcomes.pop_front();
    }
    // This path has used up a scripted outcome, unlike the not-ready one, but never sets showing,
    // so another ad can be requested at once.
    if (outcome == RewardedOutcome::FailedToShow) {
        Log::Info("Ads: rewarded video failed to show for placement ", placement);
        deliveries.Add(1, [report] { report(false); });
        return;
    }
    showing = true;
    deliveries.Add(showPolls, [this, report, outcome] {
        // Cleared before reporting, so the callback can already ask for the next ad and find it
        // ready.
        showing = false;
        switch (outcome) {
            case RewardedOutcome::Rewarded:
                report(true);
                break;
            case RewardedOutcome::RewardedTwice:
                report(true);
                report(true);
                break;
            case RewardedOutcome::Closed:
            case RewardedOutcome::FailedToShow:
                report(false);
                break;
        }
    });
}

void AdSimulator::ShowInterstitial(std::string_view placement, InterstitialCallback onClosed) {
    const bool ready = IsInterstitialReady();
    requests.push_back({AdKind::Interstitial, std::string(placement), ready});
    // Starting from FailedToShow sends a request that is not ready down the failure path below
    // without touching the scripted queue.
    InterstitialOutcome outcome = InterstitialOutcome::FailedToShow;
    if (ready) {
        outcome = defaultInterstitial;
        if (!interstitialOutcomes.empty()) {
            outcome = interstitialOutcomes.front();
            interstitialOutcomes.pop_front();
        }
    }
    if (outcome == InterstitialOutcome::FailedToShow) {
        Log::Info("Ads: interstitial not shown for placement ", placement);
        deliveries.Add(1, [callback = std::move(onClosed)] {
            if (callback) callback(false);
        });
        return;
    }
    showing = true;
    deliveries.Add(showPolls, [this, callback = std::move(onClosed)] {
        showing = false;
        if (callback) callback(true);
    });
}

void AdSimulator::OpenMediationDebugger() {
    ++debuggerOpenings;
    Log::Info("Ads: the simulated mediation has no debugging screen");
}

}  // namespace td
