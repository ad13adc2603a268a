/*
 * Runs the choice, preview and unlocking of steering wheels. A tap goes to UpdateSteer_OnClick,
 * which remembers the tile as the clicked one, previews it and, if it is owned, stores it as the
 * one in use. The buying and video methods later act on that remembered tile, so a selection has
 * to come first; without one they change nothing in the store. Both routes end in UnlockSteer,
 * which runs inside the caller's store transaction.
 */
#include "game/garage/steer_selection.h"

#include <string>

#include "game/garage/car_catalogue.h"
#include "game/garage/garage_controls.h"
#include "game/garage/selection_ui.h"
#include "game/garage/stored_index.h"
#include "game/liveops/s_ads.h"
#include "game/ui/ui_manager.h"
#include "platform/log.h"
#include "platform/prefs.h"

namespace td {

using garage::PlaySound;
using garage::RestartNotice;
using garage::SetActive;

int32_t SteerSelection::current_InUse() const {
    // Before the tiles are collected there is no count to check against, so the stored number is
    // returned as it is; a count of 0 would make ReadStoredIndex reject every value and log an
    // error.
    if (allSteers.empty()) return Keys::CurrentSteerInUse.Get();
    return ReadStoredIndex(Keys::CurrentSteerInUse, static_cast<int32_t>(allSteers.size()));
}
void SteerSelection::SetCurrent_InUse(int32_t value) const {
    Keys::CurrentSteerInUse.Set(value);
}
int32_t SteerSelection::totalCoins() const {
    return Keys::CurrentCash.Get();
}

Steer* SteerSelection::TileAt(int32_t index) const {
    // The sign is tested before the cast to size_t, where -1 would turn into a huge position.
    if (index < 0 || index >= static_cast<int32_t>(allSteers.size())) return nullptr;
    return allSteers[static_cast<size_t>(index)];
}

void SteerSelection::Awake() {
    if (!ins) ins = this;
}

// Vip steering wheels are owned, then the item in use is selected once the tiles are set up.
void SteerSelection::OnEnable() {
    // Start fills this list, so an enable that comes before it finds no tiles to mark; the
    // selection itself is put off by the sequence started below.
    for (Steer* tile : allSteers)
        if (tile && tile->priceType == Steer::PriceType::Vip) tile->SetUnlocked(1);
    UpdateSteer_OnClick_delay();
}

void SteerSelection::Start() {
    // Clearing first keeps a second run from listing tiles twice. The order found here gives each
    // tile its index, and that index is what the store keeps as the choice in use, so reordering
    // the tiles changes what a saved number means.
    allSteers.clear();
    for (Steer* tile : GetComponentsInChildren<Steer>(false)) allSteers.push_back(tile);
}

void SteerSelection::UpdateSteer_OnClick_delay() {
    // A refresh still waiting is stopped first, so enabling the panel twice in quick succession
    // leaves one pending refresh, not two.
    StopSequence(temp);
    temp = StartSequence(RefreshInUse());
}

Sequence SteerSelection::RefreshInUse() {
    co_await Wait::Seconds(kRefreshWait);
    // The index is read after the wait, so a choice stored in the meantime is the one selected.
    UpdateSteer_OnClick(current_InUse());
    // Selecting moves the tick only for an owned tile; this call sets it from the stored index in
    // either case.
    OpenSteerSelection();
}

void SteerSelection::UpdateSteer_OnClick(int index) {
    Steer* tile = TileAt(index);
    // A bad index returns before anything changes: the clicked tile, the choice in use and the
    // pictures stay as they were.
    if (!tile) {
        Log::Error("SteerSelection: no steering-wheel tile ", index, "; nothing selected");
        return;
    }
    tile->UpdateMyLockStatus();
    // A locked tile skips this step, so the tick and the stored choice stay on the earlier
    // steering wheel while the preview shows the tapped one.
    if (tile->IsOwned()) {
        SetCurrent_InUse(index);
        UpdateTickMark(index);
    }
    // Index and tile must change together: UnlockSteer marks the tile as owned but stores the
    // index as the choice in use.
    clicked_SteerIndex = index;
    clicked_Steer = tile;
    // The picture and gear of the tapped steering wheel, owned or not: a locked one is previewed.
    for (size_t i = 0; i < dashboard.size(); ++i) {
        // With four entries and index 2, entry 2 gets its gear and highlight switched on, and
        // entries 0, 1 and 3 get theirs switched off.
        const bool shown = static_cast<int>(i) == index;
        if (shown) {
            if (Image* image = steerImage) image->sprite = dashboard[i].steer;
            if (Image* preview = previewImage) preview->sprite = dashboard[i].steer;
        }
        SetActive(dashboard[i].gear, shown);
        if (Steer* t = TileAt(static_cast<int32_t>(i))) SetActive(t->highlighter, shown);
    }
    // Notices left by an earlier failed attempt to unlock are hidden, as they do not concern the
    // newly tapped tile.
    if (SelectionUI* hub = SelectionUI::ins) {
        SetActive(hub->noAdsTxt, false);
        SetActive(hub->noCoinsTxt, false);
    }
}

void SteerSelection::UpdateTickMark(int index) {
    for (size_t i = 0; i < allSteers.size(); ++i)
        if (Steer* t = allSteers[i]) SetActive(t->tick, static_cast<int>(i) == index);
}

void SteerSelection::OpenSteerSelection() {
    UpdateTickMark(current_InUse());
}

void SteerSelection::Buy_Click() {
    Steer* tile = clicked_Steer;
    if (!tile) return;
    switch (tile->priceType) {
        case Steer::PriceType::Coins:
            BuyWithCash(tile->coins_required);
            break;
        case Steer::PriceType::Videos:
            AskForVideo();
            break;
        case Steer::PriceType::Vip:
            break;  // always owned: the unlock buttons never act on one
    }
}

void SteerSelection::Buy_ClickPrice() {
    // Charges NewCoins_required whatever the tile's price type is, whereas Buy_Click follows the
    // price type and charges coins_required.
    if (Steer* tile = clicked_Steer) BuyWithCash(tile->NewCoins_required);
}

void SteerSelection::Buy_ClickVideo() {
    AskForVideo();
}

// The cash, the ownership and the steering wheel in use are stored together or not at all.
void SteerSelection::BuyWithCash(int32_t price) {
    Steer* tile = clicked_Steer;
    if (!tile || tile->IsOwned()) return;  // nothing to sell twice
    const int32_t balance = totalCoins();
    // The price is checked before the transaction opens, so a refused purchase writes nothing and
    // only shows the notice.
    if (!CanAfford(balance, price)) {
        if (SelectionUI* hub = SelectionUI::ins) RestartNotice(hub->noCoinsTxt);
        return;
    }
    {
        PlayerPrefs::Transaction purchase;
        // With a balance of 500 and a price of 300, 200 is stored.
        Keys::CurrentCash.Set(balance - price);
        // This has to stay between opening the transaction and Commit, because it writes the
        // ownership and the choice in use that belong to the same purchase.
        UnlockSteer();
        if (!purchase.Commit())
            Log::Error("SteerSelection: the purchase of steering wheel ", tile->id, " was not stored");
    }
    if (UiManager* ui = UiManager::instance) ui->UpdateCashUI();
    tile->UpdateMyLockStatus();
}

void SteerSelection::AskForVideo() {
    PlaySound(SoundManager::NameOfSounds::click);
    S_Ads* ads = S_Ads::instance();
    // Nothing is granted here: the request carries the reward's name, and the count rises only in
    // OnVideoWatched. Without a service or a ready video, the hub's notice is shown instead.
    if (ads && ads->is_RewardedVideoAvalaible()) {
        ads->ShowRewardedVideo(std::string(RewardNames::steer_newSelection_unlock));
    } else if (SelectionUI* hub = SelectionUI::ins) {
        RestartNotice(hub->noAdsTxt);
    }
}

// The new count and, once it reaches the requirement, the ownership are stored together.
void SteerSelection::OnVideoWatched() {
    // The video counts for the tile clicked at the time of this call, which need not be the one
    // that was selected when the video was requested.
    Steer* tile = clicked_Steer;
    if (!tile) return;
    if (tile->IsOwned()) {
        Log::Info("SteerSelection: steering wheel ", tile->id,
                  " is owned already; the video counts for nothing");
        return;
    }
    {
        PlayerPrefs::Transaction reward;
        const int32_t watched = tile->videos_Watched() + 1;
        tile->SetVideos_Watched(watched);
        // With three videos required and two already counted, this one makes three and unlocks the
        // tile within the same transaction; a first video would only store the count 1.
        if (VideosReached(watched, tile->videos_required)) UnlockSteer();
        if (!reward.Commit())
            Log::Error("SteerSelection: the video towards steering wheel ", tile->id, " was not stored");
    }
    tile->UpdateMyLockStatus();
}

void SteerSelection::UnlockSteer() {
    // Opens no transaction of its own; BuyWithCash and OnVideoWatched call it inside theirs. The
    // unlocked steering wheel also becomes the one in use, without another tap.
    Steer* tile = clicked_Steer;
    if (!tile) return;
    tile->SetUnlocked(1);
    tile->UpdateMyLockStatus();
    SetCurrent_InUse(clicked_SteerIndex);
    UpdateTickMark(clicked_SteerIndex);
    PlaySound(SoundManager::NameOfSounds::confetti);
    if (SelectionUI* hub = SelectionUI::ins) hub->PlayUnlockConfetti();
}

void SteerSelection::UnlockAll_Test() {
    // Marks the collected tiles as owned and leaves the cash, the video counts and the choice in
    // use alone.
    for (Steer* tile : allSteers) {
        if (!tile) continue;
        tile->SetUnlocked(1);
        tile->UpdateMyLockStatus();
    }
}

}  // namespace td
