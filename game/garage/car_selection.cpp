/*
 * Drives car picking, previewing and unlocking in the garage. Start collects the models and tiles;
 * a tap then goes to UpdateCar_OnClick, which records the clicked tile and shows its model. The
 * buy and video paths act on that recorded tile, so a selection has to come first. Both end in
 * UnlockCar, which stores the ownership and makes the car the one in use. The car in use is read
 * from the store at each call, so ticks and previews fall back to it.
 */
#include "game/garage/car_selection.h"

#include <algorithm>

#include "game/driving/garage_flags.h"
#include "game/flow/game_play.h"
#include "game/garage/selection_ui.h"
#include "game/garage/stored_index.h"
#include "game/liveops/s_ads.h"
#include "game/ui/sound_manager.h"
#include "game/ui/ui_manager.h"
#include "platform/log.h"
#include "platform/prefs.h"

namespace td {

namespace {

void SetActive(const Ref<GameObject>& go, bool value) {
    if (GameObject* g = go) g->SetActive(value);
}

// Deactivate and at once activate again, so the notice's appearance replays.
void Restart(const Ref<GameObject>& notice) {
    if (GameObject* g = notice) {
        g->SetActive(false);
        g->SetActive(true);
    }
}

void PlaySound(SoundManager::NameOfSounds sound) {
    if (SoundManager* s = SoundManager::instance) s->PlayGameSound(sound);
}

}  // namespace

int32_t CarSelection::current_InUse() const {
    // Until Start has filled the tiles there is no count to check against, so the stored number is
    // returned as it is.
    if (allCars.empty()) return Keys::CurrentCarInUse.Get();
    return ReadStoredIndex(Keys::CurrentCarInUse, static_cast<int32_t>(allCars.size()));
}
void CarSelection::SetCurrent_InUse(int32_t value) const {
    Keys::CurrentCarInUse.Set(value);
}
int32_t CarSelection::totalCoins() const {
    return Keys::CurrentCash.Get();
}

Car* CarSelection::TileAt(int32_t index) const {
    if (index < 0 || index >= static_cast<int32_t>(allCars.size())) return nullptr;
    return allCars[static_cast<size_t>(index)];
}

Car* CarSelection::CarInUse() const {
    return TileAt(current_InUse());
}

void CarSelection::Awake() {
    // The first panel to wake stays registered; a later one does not replace it.
    if (!ins) ins = this;
}

void CarSelection::OnEnable() {
    UpdateCar_OnClick_delay();
}

void CarSelection::Start() {
    allCar_Models.clear();
    // Models keep the order of `playerCars`, because UpdateCar_OnClick uses one index for both
    // model and tile.
    if (GamePlay* play = GamePlay::instance)
        for (GameObject* model : play->playerCars) allCar_Models.push_back(model);
    allCars.clear();
    for (Car* tile : GetComponentsInChildren<Car>(true)) allCars.push_back(tile);
    for (Car* tile : allCars)
        if (tile && tile->priceType == PriceType::Vip) tile->SetUnlocked(1);
    ApplyColours_ToAllCars();
}

void CarSelection::UpdateCar_OnClick_delay() {
    // Dropping the pending refresh first means that quick repeated enables leave one selection to
    // run, not several.
    StopSequence(temp);
    temp = StartSequence(RefreshInUse());
}

Sequence CarSelection::RefreshInUse() {
    // An enable can come before Start has filled `allCars`; selecting at once would then find no
    // tile and just log an error.
    co_await Wait::Seconds(kRefreshWait);
    UpdateCar_OnClick(current_InUse());
    OpenCarSelection();
}

void CarSelection::UpdateCar_OnClick(int index) {
    Car* tile = TileAt(index);
    if (!tile) {
        Log::Error("CarSelection: no car tile ", index, "; nothing selected");
        return;
    }
    tile->UpdateMyLockStatus();
    // A locked car is previewed without touching the store: with car 2 in use, tapping locked car
    // 4 shows model 4 while the stored number and the tick stay on 2.
    if (tile->IsOwned()) {
        SetCurrent_InUse(index);
        if (SelectionUI* hub = SelectionUI::ins) hub->SetCurrent_Car(index);
        UpdateTickMark(index);
    }
    // Set for locked tiles too, since the unlock buttons and OnVideoWatched work on this pair.
    clicked_CarIndex = index;
    clicked_Car = tile;
    for (size_t i = 0; i < allCar_Models.size(); ++i) {
        const bool shown = static_cast<int>(i) == index;
        SetActive(allCar_Models[i], shown);
        if (Car* t = TileAt(static_cast<int32_t>(i))) SetActive(t->highlighter, shown);
    }
    // A car picked in the open garage keeps the level's menu under it. Closing picks the car in
    // use again (BackToGame, the panels' refresh) after the menu came back: it stays.
    if (UiManager* ui = UiManager::instance; ui && FirstGarageOpen()) {
        SetActive(ui->ui_MainMenu, false);
        SetActive(ui->ui_UpperPanel, false);
    }
    if (SelectionUI* hub = SelectionUI::ins) {
        SetActive(hub->noAdsTxt, false);
        SetActive(hub->noCoinsTxt, false);
    }
}

void CarSelection::UpdateTickMark(int /*index*/) {
    // The argument is ignored and the stored car gets the tick, so a caller must store a new car
    // in use before calling this.
    const int32_t inUse = current_InUse();
    for (size_t i = 0; i < allCars.size(); ++i)
        if (Car* t = allCars[i]) SetActive(t->tick, static_cast<int32_t>(i) == inUse);
}

void CarSelection::OpenCarSelection() {
    UpdateTickMark(current_InUse());
}

void CarSelection::Buy_Click() {
    Car* tile = clicked_Car;
    if (!tile) return;
    // This path charges `coins_required`, while Buy_ClickPrice charges `NewCoins_required`
    // whatever the tile's price type.
    switch (tile->priceType) {
        case PriceType::Coins:
            BuyWithCash(tile->coins_required);
            break;
        case PriceType::Videos:
            AskForVideo();
            break;
        case PriceType::Vip:
            break;  // always owned: the unlock buttons never act on one
    }
}

void CarSelection::Buy_ClickPrice() {
    if (Car* tile = clicked_Car) BuyWithCash(tile->NewCoins_required);
}

void CarSelection::Buy_ClickVideo() {
    AskForVideo();
}

// The cash and the ownership (with the car in use it becomes) are stored together or not at all.
void CarSelection::BuyWithCash(int32_t price) {
    Car* tile = clicked_Car;
    if (!tile || tile->IsOwned()) return;  // nothing to sell twice
    const int32_t balance = totalCoins();
    // An equal balance passes: 500 cash against a price of 500 buys the car and leaves 0.
    if (!CanAfford(balance, price)) {
        SelectionUI* hub = SelectionUI::ins;
        if (hub) Restart(hub->noCoinsTxt);
        return;
    }
    {
        // The block bounds the transaction: UnlockCar's writes fall inside it along with the cash,
        // and the cash displays refresh after it ends.
        PlayerPrefs::Transaction purchase;
        Keys::CurrentCash.Set(balance - price);
        UnlockCar();
        if (!purchase.Commit()) Log::Error("CarSelection: the purchase of car ", tile->id, " was not stored");
    }
    if (UiManager* ui = UiManager::instance) ui->UpdateCashUI();
    if (SelectionUI* hub = SelectionUI::ins) hub->UpdateCashText();
    tile->UpdateMyLockStatus();
    UpdateTickMark(current_InUse());
}

void CarSelection::AskForVideo() {
    PlaySound(SoundManager::NameOfSounds::click);
    S_Ads* ads = S_Ads::instance();
    if (ads && ads->is_RewardedVideoAvalaible()) {
        // Asking grants nothing by itself; the video is counted in OnVideoWatched.
        ads->ShowRewardedVideo(std::string(RewardNames::car_newSelection_unlock));
    } else if (SelectionUI* hub = SelectionUI::ins) {
        Restart(hub->noAdsTxt);
    }
}

// The new count and, once it reaches the requirement, the ownership are stored together.
void CarSelection::OnVideoWatched() {
    Car* tile = clicked_Car;
    if (!tile) return;
    if (tile->IsOwned()) {
        Log::Info("CarSelection: car ", tile->id, " is owned already; the video counts for nothing");
        return;
    }
    {
        PlayerPrefs::Transaction reward;
        const int32_t watched = tile->videos_Watched() + 1;
        tile->SetVideos_Watched(watched);
        // With 3 videos required, a stored count of 1 becomes 2 and is just saved; a stored 2
        // becomes 3 and unlocks the car.
        if (VideosReached(watched, tile->videos_required)) UnlockCar();
        if (!reward.Commit()) Log::Error("CarSelection: the video towards car ", tile->id, " was not stored");
    }
    tile->UpdateMyLockStatus();
    UpdateTickMark(current_InUse());
}

// Checks neither price nor ownership; BuyWithCash and OnVideoWatched do that first and wrap this
// call in their transaction.
void CarSelection::UnlockCar() {
    Car* tile = clicked_Car;
    if (!tile) return;
    tile->SetUnlocked(1);
    tile->UpdateMyLockStatus();
    // Stored before the tick is updated, because UpdateTickMark reads the car in use back from the
    // store.
    SetCurrent_InUse(clicked_CarIndex);
    UpdateTickMark(clicked_CarIndex);
    Keys::CarClaimed(clicked_CarIndex).Set(1);
    SelectionUI* hub = SelectionUI::ins;
    if (hub) hub->SetCurrent_Car(clicked_CarIndex);
    PlaySound(SoundManager::NameOfSounds::confetti);
    if (hub) hub->PlayUnlockConfetti();
}

void CarSelection::BackToGame() {
    UpdateCar_OnClick(current_InUse());
    // UpdateCar_OnClick tells the hub about owned tiles only, so the hub is told here in the
    // remaining cases as well.
    if (SelectionUI* hub = SelectionUI::ins) hub->SetCurrent_Car(current_InUse());
}

void CarSelection::ApplyColours_ToAllCars() {
    for (Car* tile : allCars)
        if (tile) tile->ApplyColor(tile->currentColor_InUse());
}

}  // namespace td
