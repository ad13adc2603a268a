/*
 * Each show call takes one of three paths: refused while an overlay is up, handed straight to the
 * simulator when no ad is ready, or played in an overlay. Closing the overlay turns its result
 * into a simulator outcome and only then requests the show. The overlay_ reference is the state
 * shared by these paths, and it both blocks a second ad and hides readiness.
 */
#include "app/desktop/desktop_ads.h"

#include <string>
#include <utility>

#include "platform/log.h"

namespace td::desktop {

DesktopAds::DesktopAds(float rewardedSeconds, float interstitialSeconds)
    : rewardedSeconds_(rewardedSeconds), interstitialSeconds_(interstitialSeconds) {}

DesktopAds::~DesktopAds() {
    // An overlay that outlives the service must not report into it.
    if (AdOverlay* open = overlay_.get()) open->onClosed = nullptr;
}

void DesktopAds::ShowRewardedVideo(std::string_view placement, RewardedCallback onCompleted) {
    if (overlay_) {
        Log::Info("Ads: an ad is already on screen; rewarded video for ", placement, " not shown");
        refusals_.Add(1, [callback = std::move(onCompleted)] {
            if (callback) callback(false);
        });
        return;
    }
    if (!simulator_.IsRewardedVideoReady()) {
        simulator_.ShowRewardedVideo(placement, std::move(onCompleted));  // reports the failure
        return;
    }
    // The close handler runs after this call has returned, so it keeps its own copy of the
    // placement text instead of the view.
    overlay_ = AdOverlay::Open(
        AdOverlay::Kind::RewardedVideo, std::string(placement), rewardedSeconds_,
        [this, name = std::string(placement), callback = std::move(onCompleted)](bool watched) mutable {
            // Cleared first, so that the service no longer counts an ad as on screen when the
            // simulator takes over.
            overlay_ = nullptr;
            // The outcome must be queued before the show that is to use it.
            simulator_.QueueRewardedOutcome(watched ? RewardedOutcome::Rewarded : RewardedOutcome::Closed);
            simulator_.ShowRewardedVideo(name, std::move(callback));
        });
}

void DesktopAds::ShowInterstitial(std::string_view placement, InterstitialCallback onClosed) {
    if (overlay_) {
        Log::Info("Ads: an ad is already on screen; interstitial for ", placement, " not shown");
        refusals_.Add(1, [callback = std::move(onClosed)] {
            if (callback) callback(false);
        });
        return;
    }
    if (!simulator_.IsInterstitialReady()) {
        simulator_.ShowInterstitial(placement, std::move(onClosed));
        return;
    }
    overlay_ = AdOverlay::Open(
        AdOverlay::Kind::Interstitial, std::string(placement), interstitialSeconds_,
        [this, name = std::string(placement), callback = std::move(onClosed)](bool shown) mutable {
            overlay_ = nullptr;
            // An overlay reporting false becomes FailedToShow here, whereas the rewarded path maps
            // false to Closed.
            simulator_.QueueInterstitialOutcome(shown ? InterstitialOutcome::Closed
                                                      : InterstitialOutcome::FailedToShow);
            simulator_.ShowInterstitial(name, std::move(callback));
        });
}

void DesktopAds::Poll() {
    refusals_.Poll();
    simulator_.Poll();
}

}  // namespace td::desktop
