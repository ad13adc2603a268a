#pragma once
// One tile of the garage's steering-wheel catalogue (a button): a priced tile like the car's, with
// the same lock states and unlock routes (its price tag counts `videos_required`), for a steering
// wheel that serves every car. A steering wheel with an id above 5, of price type Vip, or with id 0
// is owned.
//
// Scene contract: the priced tile's children; id and prices are set by the scene builder.
#include <cstdint>

#include "game/flow/player_keys.h"
#include "game/garage/priced_tile.h"
#include "platform/engine.h"
#include "platform/ui.h"

namespace td {

class Steer : public PricedTile {
public:
    // How the steering wheel is unlocked: the car tiles' price types.
    using PriceType = td::PriceType;

    // Steering wheels above this id are owned by every player.
    static constexpr int32_t kAlwaysOwnedAbove = 5;

    // "Steer" + id and "steerVideos_Watched" + id.
    Keys::IntKey UnlockedKey() const override { return Keys::SteerOwned(id); }
    Keys::IntKey VideosWatchedKey() const override { return Keys::SteerVideosWatched(id); }

    void Awake() override;
    void Start() override;

protected:
    int32_t AlwaysOwnedAbove() const override { return kAlwaysOwnedAbove; }
    int32_t TagVideosRequired() const override { return videos_required; }
    void ShowUnlockButtons(bool coinsBtn, bool videoBtn) override;
};

}  // namespace td
