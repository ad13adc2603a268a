#pragma once
// What the garage's catalogue tiles share: their lock parts found by name, the hub's two shared
// unlock buttons bound to the tile's panel, and the tile with a price model (a car, a steering
// wheel) that shows its item's lock.
//
// A priced item that is not owned shows its lock image. With NewShop on, both unlock buttons
// stand side by side: the coin button reads the NewShop price, the video label "Unlock W/N" with
// the videos watched and `videos_required`. Otherwise the buttons stack in the centre, the video
// label reads "Unlock" and the price type decides: Videos shows the video button and the tile's
// price tag "W/N" (N is the tile's TagVideosRequired), Coins the coin button with the price on
// it and on the tag, Vip neither. An owned item hides the lock and both buttons. The price tag
// shows only for an item of two videos or more.
//
// Scene contract: the tile's children "Locked", "Selection", "checkmark" and "Price" (whose
// second child carries the tag's text) are found when the tile is created; the id and the prices
// are set by the scene builder.
#include <cstdint>

#include "game/flow/player_keys.h"
#include "game/garage/car_catalogue.h"
#include "game/garage/garage_controls.h"
#include "game/garage/selection_ui.h"
#include "platform/engine.h"
#include "platform/ui.h"

namespace td {

namespace garage {

// A tile's children "Locked", "Selection", "checkmark", "Price" and the text on the price's
// second child; each null when missing.
struct TileParts {
    GameObject* lockImage = nullptr;
    GameObject* highlighter = nullptr;
    GameObject* tick = nullptr;
    GameObject* priceContainer = nullptr;
    Text* priceTag = nullptr;
};
TileParts FindTileParts(Transform* tile);

// The hub's coin and video buttons shown as asked, their listeners replaced by the panel's buy
// handlers: Buy_ClickPrice and Buy_ClickVideo with NewShop on, Buy_Click on both otherwise.
template <class Panel>
void ShowUnlockButtons(bool coinsBtn, bool videoBtn, Panel* panel) {
    SelectionUI* hub = SelectionUI::ins;
    Button* coins = hub ? hub->unlockBtn_coins.get() : nullptr;
    Button* video = hub ? hub->unlockBtn_video.get() : nullptr;
    if (coins) coins->gameObject()->SetActive(coinsBtn);
    if (video) video->gameObject()->SetActive(videoBtn);
    for (Button* b : {coins, video}) {
        if (!b) continue;
        b->onClick.RemoveAllListeners();
        b->onClick.ClearPersistent();
    }
    if (!panel) return;
    if (NewShop()) {
        if (coins) coins->onClick.Bind(panel, "Buy_ClickPrice", &Panel::Buy_ClickPrice);
        if (video) video->onClick.Bind(panel, "Buy_ClickVideo", &Panel::Buy_ClickVideo);
    } else {
        if (coins) coins->onClick.Bind(panel, "Buy_Click", &Panel::Buy_Click);
        if (video) video->onClick.Bind(panel, "Buy_Click", &Panel::Buy_Click);
    }
}

}  // namespace garage

// A catalogue tile (a button) with a price model: the car tiles and the steering-wheel tiles.
class PricedTile : public Behaviour {
public:
    int32_t id = 0;
    PriceType priceType = PriceType::Coins;
    int32_t coins_required = 0;
    int32_t NewCoins_required = 0;
    int32_t videos_required = 0;
    int32_t Oldvideos_required = 0;
    Ref<GameObject> lockImage;
    Ref<GameObject> highlighter;
    Ref<GameObject> tick;
    Ref<GameObject> priceContainer;
    Ref<Text> priceTag;

    int32_t unlocked() const { return UnlockedKey().Get(); }
    void SetUnlocked(int32_t value) const { UnlockedKey().Set(value); }
    int32_t videos_Watched() const { return VideosWatchedKey().Get(); }
    void SetVideos_Watched(int32_t value) const { VideosWatchedKey().Set(value); }
    // Owned: stored 1, or the first item.
    bool IsOwned() const { return id == 0 || unlocked() == 1; }

    void GetLockUI();
    void UpdateMyLockStatus();
    void Update_UnlockUI(bool consBtn, bool videoBtn, bool price);

    // The stored ownership flag and video count of this item.
    virtual Keys::IntKey UnlockedKey() const = 0;
    virtual Keys::IntKey VideosWatchedKey() const = 0;

protected:
    // Items above this id are owned by every player.
    virtual int32_t AlwaysOwnedAbove() const = 0;
    // The video count the price tag shows without NewShop.
    virtual int32_t TagVideosRequired() const = 0;
    // The hub's unlock buttons shown as asked and bound to the tile's panel.
    virtual void ShowUnlockButtons(bool coinsBtn, bool videoBtn) = 0;
};

}  // namespace td
