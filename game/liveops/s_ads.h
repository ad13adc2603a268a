#pragma once
// The ad facade: the only component that talks to the ad mediation service. Callers ask whether
// a rewarded video is ready, request one under a reward name, and the facade routes the grant,
// once the mediation confirms the player earned it, to the one method that pays out for that
// name (the dispatch table in s_ads.cpp, names in RewardNames below). It also forwards the
// interstitial request and moves to the next level when the interstitial has closed.
//
// One facade for the whole run: S_Ads::instance() always returns one (it creates an object
// named "S_Ads" kept across scene loads when the scenes hold none). A facade placed in a later
// scene destroys its own object.
//
// Each shown rewarded video pays at most once: a mediation that reports the reward of one show
// twice is logged and the second report is ignored.
#include <string>
#include <string_view>

#include "platform/engine.h"

namespace td {

// The rewarded-video vocabulary, shared with the interface controls that request the videos.
// Names are compared exactly (case and blanks count).
namespace RewardNames {
inline constexpr std::string_view coin3x = "coin3x";
inline constexpr std::string_view gameplay_skip_level = "gameplay_skip_level";
inline constexpr std::string_view onfail_skip_level = "onfail_skip_level";
inline constexpr std::string_view GetExtraAds = "GetExtraAds";
inline constexpr std::string_view reward_vehicle_claimed = "reward_vehicle_claimed";
inline constexpr std::string_view car_newSelection_unlock = "car_newSelection_unlock";
inline constexpr std::string_view color_newSelection_unlock = "color_newSelection_unlock";
inline constexpr std::string_view wheel_newSelection_unlock = "wheel_newSelection_unlock";
inline constexpr std::string_view spoiler_newSelection_unlock = "spoiler_newSelection_unlock";
inline constexpr std::string_view steer_newSelection_unlock = "steer_newSelection_unlock";
inline constexpr std::string_view shop_vehicle_unlock = "shop_vehicle_unlock";
inline constexpr std::string_view shop_vehicle_cutomization_unlock = "shop_vehicle_cutomization_unlock";
// The acceleration offer's own video: the next level starts with a turbo.
inline constexpr std::string_view rv_acceleration = "rv_acceleration";
}  // namespace RewardNames

class S_Ads : public Behaviour {
public:
    // Placements handed to the mediation.
    static constexpr std::string_view RewardedPlacement = "default";
    static constexpr std::string_view InterstitialPlacement = "Inter";

    static inline Ref<S_Ads> _instance;
    // Reward name of the most recent ShowRewardedVideo request; never cleared.
    static inline std::string rewardName;

    // The live facade; finds or creates one when none is registered. Never null while a World
    // exists.
    static S_Ads* instance();

    void Awake() override;

    // The mediation's ready flag, unchanged.
    bool is_RewardedVideoAvalaible() const;
    // Stores `name` in rewardName; shows a video when one is ready. With none ready, "coin3x"
    // gets the screen manager's no-video notice; every other name nothing.
    void ShowRewardedVideo(const std::string& name);
    // The completion of a shown video: with `status` true, pays out for rewardName.
    void OnRewardedAdRewarded(bool status);
    // Shows an interstitial; GoToNextLevel runs when it closes (or could not show).
    void Show_Interstitial();
    // Whatever `status` says: the screen manager's GoTONextLevel.
    void GoToNextLevel(bool status);

    // True when `name` is one of the dispatch table's reward names.
    static bool IsKnownReward(std::string_view name);
};

}  // namespace td
