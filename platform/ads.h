#pragma once
// Ads: the ad mediation service. It says whether a rewarded video is ready, shows rewarded videos
// and interstitials under a placement name, and reports how each show ended.
//
// Rules:
// - Call from the main thread. Completion callbacks arrive later, from Poll() (see services.h),
//   never from inside the Show call, so a caller may set up its state after asking.
// - A rewarded video's callback receives true when the player earned the reward and false when
//   the video was skipped, closed early or could not be shown (also when none was ready). The
//   mediation normally reports once per show; a game that pays out must not assume it never
//   reports twice.
// - An interstitial's callback receives its close status (true when it was shown and closed,
//   false when it could not be shown). It is always called, so a flow waiting on it goes on.
// - A callback may run after the component that asked is gone: capture Refs, not raw pointers.
#include <functional>
#include <string_view>

namespace td {

class AdsService {
public:
    using RewardedCallback = std::function<void(bool rewarded)>;
    using InterstitialCallback = std::function<void(bool status)>;

    virtual ~AdsService() = default;

    virtual bool IsRewardedVideoReady() const = 0;
    virtual bool IsInterstitialReady() const = 0;
    virtual void ShowRewardedVideo(std::string_view placement, RewardedCallback onCompleted) = 0;
    virtual void ShowInterstitial(std::string_view placement, InterstitialCallback onClosed) = 0;
    // The mediation's own debugging screen; implementations without one log and do nothing.
    virtual void OpenMediationDebugger() = 0;

    virtual void Poll() {}
};

}  // namespace td
