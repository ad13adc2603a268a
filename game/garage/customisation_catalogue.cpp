/*
 * Runs the tiles and panel shared by the customisation tabs, with each difference between them
 * reached through `kind()`. When a tab is enabled, its tiles load their picture, price and lock
 * for the car in use, and slightly later the panel selects the item in use. Select records the
 * clicked tile and previews its item; the buy and video paths then act on that tile and finish in
 * Unlock. Ownership and the item in use are stored per car, so the same tile can be owned on one
 * car and locked on another.
 */
#include "game/garage/customisation_catalogue.h"

#include <string>

#include "game/garage/car.h"
#include "game/garage/car_selection.h"
#include "game/garage/garage_controls.h"
#include "game/garage/priced_tile.h"
#include "game/garage/selection_ui.h"
#include "game/liveops/s_ads.h"
#include "game/ui/number_format.h"
#include "game/ui/ui_manager.h"
#include "platform/log.h"
#include "platform/prefs.h"

namespace td {

using garage::NewShop;
using garage::PlaySound;
using garage::RestartNotice;
using garage::SetActive;

// ---- the tile ----

int32_t CustomisationTile::unlocked() const {
    const Car* car = CustomisationCatalogue::CarInUse();
    const CustomisationCatalogue* panel = Catalogue();
    // Without a car or panel this reads 0, so just slot 0 counts as owned then, through IsOwned.
    return car && panel ? panel->kind().ownedKey(car->id, id).Get() : 0;
}

void CustomisationTile::SetUnlocked(int32_t value) const {
    const Car* car = CustomisationCatalogue::CarInUse();
    const CustomisationCatalogue* panel = Catalogue();
    if (car && panel) panel->kind().ownedKey(car->id, id).Set(value);
}

void CustomisationTile::Start() {
    GetLockUI();
    auto* button = GetComponent<Button>();
    CustomisationCatalogue* panel = Catalogue();
    if (!button || !panel) return;
    // The listener copies `id` when Start runs, so the slot must be set before that; a later
    // change would not reach the button.
    button->onClick.AddPersistent<CustomisationCatalogue>(
        panel, panel->kind().selectMethod, [i = id](CustomisationCatalogue& p) { p.Select(i); });
    if (SelectionUI* hub = SelectionUI::ins)
        button->onClick.Bind(hub, "PlaySound_Click", &SelectionUI::PlaySound_Click);
}

void CustomisationTile::OnEnable() {
    GetData_of_SelectedCar_delay();
}

void CustomisationTile::GetLockUI() {
    auto child = [t = transform()](const char* name) { return garage::TilePart(t, name); };
    lockImage = child("Locked");
    highlighter = child("Selection");
    tick = child("checkmark");
    if (GameObject* picture = child("thumbnil")) thumbnil = picture->GetComponent<Image>();
}

void CustomisationTile::GetData_of_SelectedCar_delay() {
    // Replaces a refresh still waiting, so repeated enables do not stack up.
    StopSequence(temp);
    temp = StartSequence(Refresh());
}

Sequence CustomisationTile::Refresh() {
    co_await Wait::Seconds(kRefreshWait);
    // The price is loaded before the lock status, because the status of a selected tile writes
    // `coins_required` on the cash button.
    GetData_of_SelectedCar();
    UpdateMyLockStatus();
}

// The car in use's thumbnail for this slot, and its price on that car.
void CustomisationTile::GetData_of_SelectedCar() {
    const Car* car = CustomisationCatalogue::CarInUse();
    const CustomisationCatalogue* panel = Catalogue();
    // The slot indexes a five-entry sprite array, so anything outside 0 to 4 stops here.
    if (!car || !panel || id < 0 || id >= Car::kSlots) return;
    if (Image* picture = thumbnil) picture->sprite = panel->kind().sprites(*car)[static_cast<size_t>(id)];
    if (const CarRecord* record = panel->catalogue ? panel->catalogue->Find(car->id) : nullptr) {
        const int32_t price = panel->kind().price(*record, id);
        // A price of 0 is accepted; -1 means the record has no such slot and leaves the current
        // price standing.
        if (price >= 0) coins_required = price;
    }
}

bool CustomisationTile::IsSelected() const {
    const CustomisationCatalogue* panel = Catalogue();
    return panel && panel->clicked.get() == this;
}

void CustomisationTile::UpdateMyLockStatus() {
    // The unlock buttons are shared by the panel's tiles and answer for the selected one: every
    // tile refreshes its lock when its tab opens, in the same frame as the panel's selection of
    // the item in use on a slow frame, and a locked tile's refresh must not offer itself then.
    SetActive(lockImage, !IsOwned());
    if (!IsSelected()) return;
    SelectionUI* hub = SelectionUI::ins;
    if (!IsOwned()) {
        // With NewShop on, both buttons show, set apart, and the label reads 0/1 because one video
        // is enough. With it off, the video button is offered alone at offset 0.
        if (NewShop()) {
            Update_UnlockUI(true, true);
            if (hub) {
                garage::SetButtonText(hub->unlockBtn_coins, FormatN0(coins_required));
                if (Text* label = hub->unlockBtn_Txt) label->text = "Unlock 0/1";
                hub->UpdatePostion(SelectionUI::kButtonsApart);
            }
        } else {
            if (hub) {
                if (Text* label = hub->unlockBtn_Txt) label->text = "Unlock";
                hub->UpdatePostion(0);
            }
            Update_UnlockUI(false, true);
        }
        return;
    }
    Update_UnlockUI(false, false);
}

void CustomisationTile::Update_UnlockUI(bool consBtn, bool videoBtn) {
    garage::ShowUnlockButtons(consBtn, videoBtn, Catalogue());
}

// ---- the panel ----

Car* CustomisationCatalogue::CarInUse() {
    const CarSelection* cars = CarSelection::ins;
    return cars ? cars->CarInUse() : nullptr;
}

int32_t CustomisationCatalogue::totalCoins() const {
    return Keys::CurrentCash.Get();
}

CustomisationTile* CustomisationCatalogue::TileAt(int index) const {
    // Covers both a position outside the list and an empty entry within it, so callers need just a
    // null check.
    if (index < 0 || index >= static_cast<int>(tiles.size()) || !tiles[static_cast<size_t>(index)]) {
        Log::Error(kind().panel, ": no ", kind().item, " tile ", index, "; nothing selected");
        return nullptr;
    }
    return tiles[static_cast<size_t>(index)];
}

void CustomisationCatalogue::OnEnable() {
    // A tab opened after a locked car was previewed shows the car in use again: that is the car
    // the items go on.
    const SelectionUI* hub = SelectionUI::ins;
    if (CarSelection* cars = CarSelection::ins; cars && hub && hub->IsShown())
        cars->UpdateCar_OnClick(cars->current_InUse());
    const Car* car = CarInUse();
    // Copied from the store here, as RefreshInUse selects this value after its wait; with no car
    // it falls back to slot 0.
    current_InUse = car ? kind().inUse(*car) : 0;
    Select_delay();
}

void CustomisationCatalogue::Select_delay() {
    StopSequence(temp);
    temp = StartSequence(RefreshInUse());
}

Sequence CustomisationCatalogue::RefreshInUse() {
    // This wait is twice the tiles' 0.01, so their prices are normally loaded before the selection
    // shows one on the button.
    co_await Wait::Seconds(kRefreshWait);
    Select(current_InUse);
    Open();
}

void CustomisationCatalogue::Select(int index) {
    CustomisationTile* tile = TileAt(index);
    if (!tile) return;
    Car* car = CarInUse();
    // The panel can have more tiles than the car has items: for a car with 3, index 2 passes and
    // index 3 is refused. Negative indexes were already turned away by TileAt.
    if (car && index >= kind().count(*car)) {
        Log::Error(kind().panel, ": car ", car->id, " has no ", kind().item, " ", index,
                   "; nothing selected");
        return;
    }
    clickedIndex = index;
    // Must be set before the lock status is refreshed, because IsSelected compares against it and
    // an unselected tile leaves the unlock buttons alone.
    clicked = tile;
    tile->UpdateMyLockStatus();
    // A locked item gets the highlight and the preview but neither the tick nor the stored place,
    // so `current_InUse` still names the item to return to.
    if (tile->IsOwned()) {
        if (car) kind().inUseKey(car->id).Set(index);
        current_InUse = index;
        UpdateTickMark(index);
    }
    for (size_t i = 0; i < tiles.size(); ++i)
        if (CustomisationTile* t = tiles[i]) SetActive(t->highlighter, static_cast<int>(i) == index);
    // A locked item is previewed on the car; leaving the tab or the garage selects the item in use again.
    if (car) kind().apply(*car, index);
    if (SelectionUI* hub = SelectionUI::ins) {
        SetActive(hub->noAdsTxt, false);
        SetActive(hub->noCoinsTxt, false);
    }
}

void CustomisationCatalogue::UpdateTickMark(int index) {
    for (size_t i = 0; i < tiles.size(); ++i)
        if (CustomisationTile* t = tiles[i]) SetActive(t->tick, static_cast<int>(i) == index);
}

void CustomisationCatalogue::Open() {
    UpdateTickMark(current_InUse);
}

void CustomisationCatalogue::Buy_Click() {
    // No cash is taken on this path; buying with cash goes through Buy_ClickPrice.
    AskForVideo();
}
void CustomisationCatalogue::Buy_ClickVideo() {
    AskForVideo();
}

void CustomisationCatalogue::AskForVideo() {
    PlaySound(SoundManager::NameOfSounds::click);
    S_Ads* ads = S_Ads::instance();
    if (ads && ads->is_RewardedVideoAvalaible()) {
        ads->ShowRewardedVideo(std::string(kind().rewardName));
    } else if (SelectionUI* hub = SelectionUI::ins) {
        RestartNotice(hub->noAdsTxt);
    }
}

// The cash, the ownership and the item in use are stored together or not at all.
void CustomisationCatalogue::Buy_ClickPrice() {
    CustomisationTile* tile = clicked;
    if (!tile || tile->IsOwned()) return;  // nothing to sell twice
    const int32_t balance = totalCoins();
    // The price is the one last loaded into the tile: with 300 cash, a price of 300 buys and
    // leaves 0, while 301 restarts the notice.
    if (!CanAfford(balance, tile->coins_required)) {
        if (SelectionUI* hub = SelectionUI::ins) RestartNotice(hub->noCoinsTxt);
        return;
    }
    {
        // Unlock writes through the same keys while this transaction is open, which ties the
        // ownership and the item in use to the cash.
        PlayerPrefs::Transaction purchase;
        Keys::CurrentCash.Set(balance - tile->coins_required);
        Unlock();
        if (!purchase.Commit())
            Log::Error(kind().panel, ": the purchase of ", kind().item, " ", tile->id, " was not stored");
    }
    if (UiManager* ui = UiManager::instance) ui->UpdateCashUI();
    tile->UpdateMyLockStatus();
}

// One rewarded video unlocks the item; the ownership and the item in use are stored together.
void CustomisationCatalogue::OnVideoWatched() {
    CustomisationTile* tile = clicked;
    if (!tile) return;
    // A tile that is already owned is left alone, so a late or repeated reward does not change the
    // item in use.
    if (tile->IsOwned()) {
        Log::Info(kind().panel, ": ", kind().item, " ", tile->id,
                  " is owned already; the video counts for nothing");
        return;
    }
    {
        PlayerPrefs::Transaction reward;
        Unlock();
        if (!reward.Commit())
            Log::Error(kind().panel, ": the video unlock of ", kind().item, " ", tile->id, " was not stored");
    }
    tile->UpdateMyLockStatus();
}

// Does no price or ownership check of its own; the callers above do that and hold the transaction
// open around it.
void CustomisationCatalogue::Unlock() {
    CustomisationTile* tile = clicked;
    if (!tile) return;
    tile->SetUnlocked(1);
    tile->UpdateMyLockStatus();
    if (const Car* car = CarInUse()) {
        kind().inUseKey(car->id).Set(clickedIndex);
        // Read back through the kind's checked getter after the write, so the panel's copy matches
        // what the car reports.
        current_InUse = kind().inUse(*car);
    }
    UpdateTickMark(current_InUse);
    PlaySound(SoundManager::NameOfSounds::confetti);
    if (SelectionUI* hub = SelectionUI::ins) hub->PlayUnlockConfetti();
}

// Marks the tiles owned for the car in use alone; it takes no cash and leaves the item in use as
// it was.
void CustomisationCatalogue::UnlockAll_Test() {
    for (CustomisationTile* tile : tiles) {
        if (!tile) continue;
        tile->SetUnlocked(1);
        tile->UpdateMyLockStatus();
    }
}

}  // namespace td
