#pragma once
// The ad mediation on the desktop: the ad simulator decides readiness, records every request and
// delivers every outcome from its Poll(), and the player decides the outcome by watching (or
// closing) an AdOverlay. When the overlay closes, its result is queued as the simulator's next
// outcome (watched to the end: rewarded; closed early: skipped) and the show goes through the
// simulator, so the callback comes from Poll() like every other service callback.
//
// While an overlay is up nothing is ready, and a second show request reports failure on the
// next poll without opening another overlay.
#include <memory>
#include <string_view>

#include "app/desktop/ad_overlay.h"
#include "engine/services/ad_simulator.h"
#include "engine/services/poll_queue.h"
#include "platform/ads.h"

namespace td::desktop {

class DesktopAds final : public AdsService {
public:
    explicit DesktopAds(float rewardedSeconds = 5.f, float interstitialSeconds = 3.f);
    ~DesktopAds() override;
    DesktopAds(const DesktopAds&) = delete;
    DesktopAds& operator=(const DesktopAds&) = delete;

    // Readiness and the record of requests.
    AdSimulator& simulator() { return simulator_; }
    // The overlay on screen, or null.
    AdOverlay* overlay() const { return overlay_.get(); }

    bool IsRewardedVideoReady() const override { return !overlay_ && simulator_.IsRewardedVideoReady(); }
    bool IsInterstitialReady() const override { return !overlay_ && simulator_.IsInterstitialReady(); }
    void ShowRewardedVideo(std::string_view placement, RewardedCallback onCompleted) override;
    void ShowInterstitial(std::string_view placement, InterstitialCallback onClosed) override;
    void OpenMediationDebugger() override { simulator_.OpenMediationDebugger(); }
    void Poll() override;

private:
    float rewardedSeconds_;
    float interstitialSeconds_;
    AdSimulator simulator_;
    Ref<AdOverlay> overlay_;
    PollQueue refusals_;  // requests made while an overlay is up
};

}  // namespace td::desktop
