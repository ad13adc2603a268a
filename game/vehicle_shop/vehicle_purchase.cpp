// The vehicle shop's purchases: a car bought with cash, unlocked with rewarded videos or claimed
// once earned, and the customisation options unlocked with a video. Every purchase is one store
// transaction: a kill half-way loses nothing and grants nothing twice.
#include <string>

#include "game/flow/player_keys.h"
#include "game/liveops/analytics_controller.h"
#include "game/liveops/s_ads.h"
#include "game/ui/ui_manager.h"
#include "game/vehicle_shop/vehicle.h"
#include "game/vehicle_shop/vehicle_selection.h"
#include "platform/animation.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/tween.h"

namespace td {

namespace {

// Kinds start at 1 because customizationType uses 0 for no pending request.
constexpr int32_t kColorKind = 1;
constexpr int32_t kWheelKind = 2;
constexpr int32_t kSpoilerKind = 3;

// Anything but the first two kinds falls through to the spoiler, here and in KindName, so callers
// must pass a valid kind.
Keys::IntKey OptionKey(int32_t kind, const std::string& name, int32_t k) {
    if (kind == kColorKind) return Keys::VehicleColorUnlocked(name, k);
    if (kind == kWheelKind) return Keys::VehicleWheelUnlocked(name, k);
    return Keys::VehicleSpoilerUnlocked(name, k);
}

const char* KindName(int32_t kind) {
    if (kind == kColorKind) return "Color";
    if (kind == kWheelKind) return "Wheel";
    return "Spoiler";
}

}  // namespace

void VehicleSelection::ReplayNotice(GameObject* notice) {
    // A notice still in its tween is left to finish, so quick repeated taps do not restart it.
    // Otherwise switching it off and on triggers its enabling again.
    if (!notice || Tween::IsTweening(notice)) return;
    notice->SetActive(false);
    notice->SetActive(true);
}

void VehicleSelection::PurchaseFeedback() {
    if (ParticleSystem* particles = coinsDPar) particles->Play();
    if (UiManager* ui = UiManager::instance) ui->UpdateCashUI();
    PlayConfetti();
}

void VehicleSelection::MoveToGarage(Vehicle& entry) {
    for (Vehicle* v : vehicles) {
        // Clears the tick on the bought entry as well; buying a car does not equip it here.
        if (v) v->Equip(false);
    }
    entry.gameObject()->SetActive(true);
    if (Transform* garage = garageContent) {
        // With false the entry keeps its local placement and takes on the garage list's scale.
        // Becoming first sibling puts the newest car at the front.
        entry.transform()->SetParent(garage, false);
        entry.transform()->SetAsFirstSibling();
    }
}

// Called once the purchase is committed, so nothing here can undo it. The entry is moved before
// the views are refreshed.
void VehicleSelection::CompletePurchase(Vehicle& entry) {
    MoveToGarage(entry);
    Chapter2Again();
    tab1CarIndex = 0;
    CheckVehicleStatus();
    if (AnalyticsController* analytics = AnalyticsController::instance)
        analytics->OnVehicleUnlock(entry.veheicleName);
}

// One button serves each way to acquire a car. The returns inside the switch skip
// CompletePurchase: a claimed car is unlocked without being moved to the garage, while video and
// cash purchases break out and are moved.
void VehicleSelection::Purchase(bool lastVideoGranted) {
    PlayClick();
    Vehicle* entry = current();
    // An owned car stops here, so a second tap cannot pay twice.
    if (!entry || entry->owned()) return;
    switch (entry->uLock) {
        case UnlockType::achivement: {
            if (!entry->progressFlag) return;
            entry->Unlock();
            PurchaseFeedback();
            CheckVehicleStatus();
            return;
        }
        case UnlockType::add: {
            // With a price of 3 and 2 videos stored, the granted one makes 3 and the car unlocks;
            // without it, 2 < 3 asks for another video.
            if (Keys::WatchedAdds.Get() + (lastVideoGranted ? 1 : 0) < entry->price) {
                WatchAdd();
                return;
            }
            // The count back to 0 stands for the last video too: it is stored with the unlock.
            PlayerPrefs::Transaction purchase;
            // Any surplus is dropped: 5 videos against a price of 3 still leave 0.
            Keys::WatchedAdds.Set(0);
            entry->Unlock();
            Keys::CarsPurchased.Set(Keys::CarsPurchased.Get() + 1);
            if (!purchase.Commit()) {
                Log::Error("VehicleSelection: the video unlock of ", entry->veheicleName, " was not stored");
                // Unlock has already changed the flag, lock mark and price line, which a refused
                // commit does not touch, so they are put back here.
                entry->Relock();
                return;
            }
            break;
        }
        case UnlockType::coins: {
            const int32_t cash = Keys::CurrentCash.Get();
            // An exact amount is enough: 500 cash buys a car priced 500 and leaves 0.
            if (cash < entry->price) {
                ReplayNotice(noCashText);
                return;
            }
            PlayerPrefs::Transaction purchase;
            Keys::CurrentCash.Set(cash - entry->price);
            entry->Unlock();
            Keys::CarsPurchased.Set(Keys::CarsPurchased.Get() + 1);
            if (!purchase.Commit()) {
                Log::Error("VehicleSelection: the purchase of ", entry->veheicleName, " was not stored");
                entry->Relock();
                return;
            }
            // Waits for the commit, so a refused purchase shows no confetti.
            PurchaseFeedback();
            break;
        }
    }
    CompletePurchase(*entry);
}

// ---------------------------------------------------------------------------------------------
// A car unlocked with videos

void VehicleSelection::WatchAdd() {
    PlayClick();
    S_Ads* ads = S_Ads::instance();
    if (ads->is_RewardedVideoAvalaible()) {
        // Nothing is counted when the video starts; OnAddComplete counts it once granted.
        ads->ShowRewardedVideo(std::string(RewardNames::shop_vehicle_unlock));
        return;
    }
    // The notice shown when no video is ready is the start button's first child, so its place in
    // the scene matters.
    Image* button = startImg;
    if (button && button->transform()->childCount() > 0)
        ReplayNotice(button->transform()->GetChild(0)->gameObject());
}

void VehicleSelection::OnAddComplete() {
    // Held in a local at first: the two early branches store it, the last one leaves it to
    // Purchase.
    const int32_t watched = Keys::WatchedAdds.Get() + 1;
    Vehicle* entry = current();
    // The count is shared by every video car; it is kept even when no video car is shown.
    if (!entry || entry->owned() || entry->uLock != UnlockType::add) {
        Keys::WatchedAdds.Set(watched);
        Log::Info("VehicleSelection: a vehicle video was granted with no video car selected; counted");
        return;
    }
    if (watched < entry->price) {
        Keys::WatchedAdds.Set(watched);
        CheckVehicleStatus();
        return;
    }
    // The last video is counted in the unlock's own transaction: a kill between the two would
    // leave it counted and the car locked.
    PlayConfetti();
    // Without true, Purchase would find the count one short and ask for yet another video.
    Purchase(true);
}

// ---------------------------------------------------------------------------------------------
// Customisation options

void VehicleSelection::OptionListener(int32_t kind, int32_t k) {
    PlayClick();
    Vehicle* v = current();
    if (!v || !v->owned() || k < 0 || k >= Vehicle::kOptions) return;
    const Keys::IntKey key = OptionKey(kind, v->veheicleName, k);
    // An owned option is applied at once; any other becomes a request that waits for a video.
    if (key.Get() == 1) {
        if (kind == kColorKind)
            v->InitImagesColors(k);
        else if (kind == kWheelKind)
            v->InitWheelImagesSprites(k);
        else
            v->InitSpoilerImagesSprites(k);
        Log::Info("UnLocked");
        return;
    }
    Log::Info("Locked");
    // The request is noted before the video starts, together with the car's index, because another
    // car may be on show when the grant arrives. There is one slot, so a newer request replaces an
    // older one.
    selectedCustomization = key.name;
    selectedCustomizationIndex = k;
    customizationType = kind;
    customizationCar = index;
    WatchAddForCustomizations();
}

void VehicleSelection::SetColorListenerValues(int32_t k) {
    OptionListener(kColorKind, k);
}
void VehicleSelection::SetWheelListenerValues(int32_t k) {
    OptionListener(kWheelKind, k);
}
void VehicleSelection::SetSpoilerListenerValues(int32_t k) {
    OptionListener(kSpoilerKind, k);
}

void VehicleSelection::WatchAddForCustomizations() {
    PlayClick();
    S_Ads* ads = S_Ads::instance();
    if (ads->is_RewardedVideoAvalaible()) {
        ads->ShowRewardedVideo(std::string(RewardNames::shop_vehicle_cutomization_unlock));
        return;
    }
    ReplayNotice(noAdsText);
}

void VehicleSelection::OnAddCompleteSingle() {
    // Only the option that was asked for is granted, once.
    Vehicle* asked = VehicleAt(customizationCar);
    if (customizationType == 0 || selectedCustomization.empty() || !asked) {
        Log::Error(
            "VehicleSelection: a customisation video was granted but no option was asked for; nothing "
            "unlocked");
        return;
    }
    // Copied out before the fields are cleared. A second grant without a new request then ends in
    // the error branch above.
    const int32_t kind = customizationType;
    const int32_t k = selectedCustomizationIndex;
    customizationType = 0;
    selectedCustomization.clear();
    customizationCar = -1;
    PlayConfetti();
    // Must be stored before the option is applied, since ApplyOption falls back to option 0 for
    // one whose key is not 1.
    OptionKey(kind, asked->veheicleName, k).Set(1);
    // If the player has moved to another car, the option is still owned but is neither selected
    // nor shown.
    if (asked == current()) {
        if (kind == kColorKind)
            asked->InitImagesColors(k);
        else if (kind == kWheelKind)
            asked->InitWheelImagesSprites(k);
        else
            asked->InitSpoilerImagesSprites(k);
    }
    if (AnalyticsController* analytics = AnalyticsController::instance) {
        // Reports the kind alone, as in name + "_Wheel", without the option number.
        analytics->OnVehicleMetaUnlock(asked->veheicleName + "_" + KindName(kind));
    }
    Log::Info("This thing is unlocked");
}

}  // namespace td
