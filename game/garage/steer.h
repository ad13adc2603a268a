#pragma once
// One tile of the garage's steering-wheel catalogue (a button): the car tile's price model, lock
// states and unlock routes, for a steering wheel that serves every car. A steering wheel with an
// id above 5, of price type Vip, or with id 0 is owned.
//
// Scene contract: the tile's children "Locked", "Selection", "checkmark" and "Price" (whose second
// child carries the tag's text) are found when the tile is created; id and prices are set by the
// scene builder.
#include <cstdint>

#include "game/flow/player_keys.h"
#include "platform/engine.h"
#include "platform/ui.h"

namespace td {

class Steer : public Behaviour {
public:
    // How the steering wheel is unlocked; the same members and values as the car tiles'.
    enum class PriceType : int32_t { Coins = 0, Videos = 1, Vip = 2 };

    // Steering wheels above this id are owned by every player.
    static constexpr int32_t kAlwaysOwnedAbove = 5;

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

    // "Steer" + id and "steerVideos_Watched" + id.
    int32_t unlocked() const { return Keys::SteerOwned(id).Get(); }
    void SetUnlocked(int32_t value) const { Keys::SteerOwned(id).Set(value); }
    int32_t videos_Watched() const { return Keys::SteerVideosWatched(id).Get(); }
    void SetVideos_Watched(int32_t value) const { Keys::SteerVideosWatched(id).Set(value); }
    bool IsOwned() const { return id == 0 || unlocked() == 1; }

    void Awake() override;
    void Start() override;

    void GetLockUI();
    void UpdateMyLockStatus();
    void Update_UnlockUI(bool consBtn, bool videoBtn, bool price);
};

}  // namespace td
