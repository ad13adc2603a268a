/*
 * Pays out rewarded videos by name and moves the game on after an interstitial. ShowRewardedVideo
 * stores the name in the shared rewardName and gives the ad service a callback; on a true report,
 * OnRewardedAdRewarded finds the name in DispatchTable and calls its grant function. Grant
 * functions that need a scene object look it up at pay-out time and log an error when it is
 * absent. The callbacks hold a Ref to the facade that asked, and FacadeFor supplies a live one if
 * that has gone.
 */
#include "game/liveops/s_ads.h"

#include <array>
#include <memory>

#include "game/driving/rv_acceleration.h"
#include "game/flow/game_manager.h"
#include "game/garage/car_selection.h"
#include "game/garage/color_selection.h"
#include "game/garage/spoiler_selection.h"
#include "game/garage/steer_selection.h"
#include "game/garage/wheel_selection_new.h"
#include "game/liveops/analytics_controller.h"
#include "game/rewards/fill_reward.h"
#include "game/ui/ui_manager.h"
#include "game/vehicle_shop/vehicle_selection.h"
#include "platform/log.h"
#include "platform/services.h"

namespace td {
namespace {

constexpr const char* Name = "S_Ads: ";

// --- the pay-out targets ---

void GrantCoin3x() {
    UiManager* ui = UiManager::instance.get();
    if (!ui) {
        Log::Error(Name, "reward \"coin3x\": no UiManager; nothing paid");
        return;
    }
    ui->ChangeCoinMuliplier(3);
    ui->_OnRestart(true);
}

void RecordSkipAnalytics() {
    // A missing controller is logged as information, not as an error, and both callers carry on:
    // the skip does not depend on its report.
    if (AnalyticsController* analytics = AnalyticsController::instance.get()) {
        analytics->SkipLevelCompleteAnalytics();
    } else {
        Log::Info(Name, "no AnalyticsController; the skip is not reported");
    }
}

void GrantGameplaySkipLevel() {
    RecordSkipAnalytics();
    if (GameManager* game = GameManager::instance.get()) {
        game->SkipLevel();
    } else {
        Log::Error(Name, "reward \"gameplay_skip_level\": no GameManager; the level is not skipped");
    }
}

void GrantOnFailSkipLevel() {
    RecordSkipAnalytics();
    if (GameManager* game = GameManager::instance.get()) {
        game->SkipLevelAfterFail();
    } else {
        Log::Error(Name, "reward \"onfail_skip_level\": no GameManager; the level is not skipped");
    }
}

// The targets whose components this build does not hold yet.
void LogAbsentTarget(std::string_view reward, std::string_view target) {
    Log::Error(Name, "reward \"", reward, "\": its target ", target, " is absent; nothing paid");
}

// The car fill reward's panel: the registered one, else the scene's (it registers when it first
// opens).
FillReward* FillRewardPanel() {
    // The result can still be null when neither lookup finds a panel, so both callers test it.
    if (FillReward* panel = FillReward::ins.get()) return panel;
    return FindObjectOfType<FillReward>(true);
}

void GrantGetExtraAds() {
    if (FillReward* panel = FillRewardPanel()) {
        panel->GetExtraCallBack();
    } else {
        LogAbsentTarget(RewardNames::GetExtraAds, "FillReward.GetExtraCallBack");
    }
}

// The panel stores the claim whether it is shown or hidden.
void GrantRewardVehicleClaimed() {
    if (FillReward* panel = FillRewardPanel()) {
        panel->OnVideoWatched();
    } else {
        LogAbsentTarget(RewardNames::reward_vehicle_claimed, "FillReward.OnVideoWatched");
    }
}

void GrantRvAcceleration() {
    // Called without an instance, so this grant has no lookup and no absent-target branch.
    RVAcceleration::GrantBoost();
}
void GrantCarSelection() {
    if (CarSelection* cars = CarSelection::ins.get())
        cars->OnVideoWatched();
    else
        LogAbsentTarget(RewardNames::car_newSelection_unlock, "CarSelection.OnVideoWatched");
}
void GrantColorSelection() {
    if (ColorSelection* colors = ColorSelection::ins.get())
        colors->OnVideoWatched();
    else
        LogAbsentTarget(RewardNames::color_newSelection_unlock, "ColorSelection.OnVideoWatched");
}
void GrantWheelSelection() {
    if (WheelSelectionNew* wheels = WheelSelectionNew::ins.get())
        wheels->OnVideoWatched();
    else
        LogAbsentTarget(RewardNames::wheel_newSelection_unlock, "WheelSelectionNew.OnVideoWatched");
}
void GrantSpoilerSelection() {
    if (SpoilerSelection* spoilers = SpoilerSelection::ins.get())
        spoilers->OnVideoWatched();
    else
        LogAbsentTarget(RewardNames::spoiler_newSelection_unlock, "SpoilerSelection.OnVideoWatched");
}
void GrantSteerSelection() {
    if (SteerSelection* steers = SteerSelection::ins.get())
        steers->OnVideoWatched();
    else
        LogAbsentTarget(RewardNames::steer_newSelection_unlock, "SteerSelection.OnVideoWatched");
}
void GrantShopVehicle() {
    // Shares its target with GrantShopCustomization; the two rewards differ in the method called,
    // OnAddComplete here and OnAddCompleteSingle there.
    if (VehicleSelection* shop = VehicleSelection::vehicleSelection)
        shop->OnAddComplete();
    else
        LogAbsentTarget(RewardNames::shop_vehicle_unlock, "VehicleSelection.OnAddComplete");
}
void GrantShopCustomization() {
    if (VehicleSelection* shop = VehicleSelection::vehicleSelection)
        shop->OnAddCompleteSingle();
    else
        LogAbsentTarget(RewardNames::shop_vehicle_cutomization_unlock,
                        "VehicleSelection.OnAddCompleteSingle");
}

// --- the dispatch table: one pay-out per reward name ---

struct RewardRoute {
    std::string_view name;
    // Takes no arguments: a grant reaches its target through statics, so a row needs no object and
    // the table can be constexpr.
    void (*grant)();
};

// A new reward needs a constant in RewardNames, a grant function, a row here and a higher count.
// Too low a count does not compile; too high a one adds a blank row with a null grant, which an
// empty name would match.
constexpr std::array<RewardRoute, 13> DispatchTable{{
    {RewardNames::coin3x, &GrantCoin3x},
    {RewardNames::gameplay_skip_level, &GrantGameplaySkipLevel},
    {RewardNames::onfail_skip_level, &GrantOnFailSkipLevel},
    {RewardNames::GetExtraAds, &GrantGetExtraAds},
    {RewardNames::reward_vehicle_claimed, &GrantRewardVehicleClaimed},
    {RewardNames::car_newSelection_unlock, &GrantCarSelection},
    {RewardNames::color_newSelection_unlock, &GrantColorSelection},
    {RewardNames::wheel_newSelection_unlock, &GrantWheelSelection},
    {RewardNames::spoiler_newSelection_unlock, &GrantSpoilerSelection},
    {RewardNames::steer_newSelection_unlock, &GrantSteerSelection},
    {RewardNames::shop_vehicle_unlock, &GrantShopVehicle},
    {RewardNames::shop_vehicle_cutomization_unlock, &GrantShopCustomization},
    {RewardNames::rv_acceleration, &GrantRvAcceleration},
}};

// The first exact match wins, so a second row with the same name would never be reached. The
// pointer leads into the static table and stays valid for the whole run.
const RewardRoute* FindRoute(std::string_view name) {
    for (const RewardRoute& route : DispatchTable) {
        if (route.name == name) return &route;
    }
    return nullptr;
}

// The facade a late callback reaches: the one that asked, else whichever is live now (the
// pay-out depends on rewardName and the targets, not on which facade asked).
S_Ads* FacadeFor(const Ref<S_Ads>& asker) {
    // The fallback may create a facade, which is why the callbacks use the result without a null
    // test.
    if (S_Ads* facade = asker.get()) return facade;
    return S_Ads::instance();
}

}  // namespace

S_Ads* S_Ads::instance() {
    // Tries the registered facade, then one in the scene, then a new object. Whichever is found or
    // made is registered at once, so the next call stops at this line.
    if (S_Ads* live = _instance.get()) return live;
    if (S_Ads* found = FindObjectOfType<S_Ads>()) {
        _instance = found;
        DontDestroyOnLoad(found->gameObject());
        return found;
    }
    GameObject* holder = GameObject::Create("S_Ads");
    DontDestroyOnLoad(holder);
    S_Ads* created = holder->AddComponent<S_Ads>();
    // Registered here too: inside a scene build its Awake runs later.
    _instance = created;
    return created;
}

void S_Ads::Awake() {
    // The second test covers a facade that instance() registered before its Awake ran; without it,
    // that object would destroy itself here.
    if (!_instance || _instance.get() == this) {
        _instance = this;
        DontDestroyOnLoad(gameObject());
        return;
    }
    Log::Info(Name, "a facade exists already; this object removes itself");
    Destroy(gameObject());
}

bool S_Ads::is_RewardedVideoAvalaible() const {
    return Services::Ads().IsRewardedVideoReady();
}

void S_Ads::ShowRewardedVideo(const std::string& name) {
    // Stored before the ready check, so the name changes even when no video is shown. Being
    // static, it outlives the facade that asked, and whichever one FacadeFor returns reads the
    // same value.
    rewardName = name;
    AdsService& ads = Services::Ads();
    if (ads.IsRewardedVideoReady()) {
        // One flag per shown video: its reward pays once, however often the mediation reports it.
        auto paid = std::make_shared<bool>(false);
        Ref<S_Ads> asker(this);
        // The flag is captured as a shared_ptr, so copies of the callback share one value, and the
        // lambda can set it without being mutable.
        ads.ShowRewardedVideo(RewardedPlacement, [asker, paid](bool status) {
            if (status) {
                // Reports of true, true pay on the first and log the second; false, then true
                // still pays, because a false report leaves the flag unset.
                if (*paid) {
                    Log::Error(Name, "the mediation reported the reward of one video again; ignored");
                    return;
                }
                *paid = true;
            }
            FacadeFor(asker)->OnRewardedAdRewarded(status);
        });
        return;
    }
    if (name == RewardNames::coin3x) {
        if (UiManager* ui = UiManager::instance.get()) {
            ui->OnAdAvailableOnButton();
        } else {
            Log::Info(Name, "no rewarded video ready and no UiManager to say so");
        }
    }
}

void S_Ads::OnRewardedAdRewarded(bool status) {
    if (!status) return;
    // A name without a row is passed over silently; IsKnownReward lets a caller test for that
    // beforehand.
    if (const RewardRoute* route = FindRoute(rewardName)) route->grant();
}

void S_Ads::Show_Interstitial() {
    // As with rewarded videos, the Ref lets the callback notice that this facade was destroyed
    // while the ad was open.
    Ref<S_Ads> asker(this);
    Services::Ads().ShowInterstitial(InterstitialPlacement,
                                     [asker](bool status) { FacadeFor(asker)->GoToNextLevel(status); });
}

void S_Ads::GoToNextLevel(bool /*status*/) {
    if (UiManager* ui = UiManager::instance.get()) {
        ui->GoTONextLevel();
    } else {
        Log::Error(Name, "the interstitial closed but there is no UiManager to move to the next level");
    }
}

bool S_Ads::IsKnownReward(std::string_view name) {
    // Asks the dispatch table itself, so a constant in RewardNames that has no row there counts as
    // unknown.
    return FindRoute(name) != nullptr;
}

}  // namespace td
