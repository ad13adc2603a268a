#pragma once
// The steering-wheel tab of the garage: one Steer tile per steering wheel, owned for every car at
// once, one in use for the whole game ("currentSteer_InUse"). Selecting a tile shows its picture
// on the menu's steering image with its gear, so a locked one is previewed; an owned one also
// becomes the steering wheel in use. Locked ones are bought with cash or unlocked with rewarded
// videos ("steer_newSelection_unlock") through the hub's shared unlock buttons; every purchase
// stores the cash (or the video count) and the ownership in one store transaction, and a balance
// equal to the price buys.
//
// Reach it through SteerSelection::ins. Scene contract: the Steer tiles are children of the panel
// (the active ones are collected before its first frame); `dashboard` has one entry per tile, in
// tile order; `steerImage` is the menu's steering-wheel image.
#include <cstdint>
#include <vector>

#include "game/garage/garage_panel.h"
#include "game/garage/steer.h"
#include "platform/engine.h"
#include "platform/sprite.h"
#include "platform/ui.h"

namespace td {

class SteerSelection : public GaragePanel {
public:
    static inline Ref<SteerSelection> ins;

    static constexpr float kRefreshWait = 0.01f;  // game seconds

    // The picture on the menu and the gear stick that come with one steering wheel.
    struct Dashboard {
        SpriteHandle steer;
        Ref<GameObject> gear;
    };

    std::vector<Dashboard> dashboard;
    std::vector<Ref<Steer>> allSteers;
    Ref<Image> steerImage;
    // The garage's own picture of the tapped steering wheel (the menu is hidden while the garage
    // is open); optional.
    Ref<Image> previewImage;
    Ref<Steer> clicked_Steer;
    int32_t clicked_SteerIndex = 0;
    SequenceHandle temp;

    // "currentSteer_InUse" (checked against the tiles: out of range or of another type reads 0,
    // logged) and "currentCash" (0 when missing).
    int32_t current_InUse() const;
    void SetCurrent_InUse(int32_t value) const;
    int32_t totalCoins() const;

    void Awake() override;
    void OnEnable() override;
    void Start() override;

    void UpdateSteer_OnClick(int index);
    void UpdateTickMark(int index);
    void OpenSteerSelection();
    void Buy_Click();
    void Buy_ClickPrice();
    void Buy_ClickVideo();
    void UnlockSteer();
    void OnVideoWatched();
    void UpdateSteer_OnClick_delay();

    void SelectInUse() override { UpdateSteer_OnClick(current_InUse()); }
    void UnlockAll_Test() override;

    Sequence RefreshInUse();

private:
    void BuyWithCash(int32_t price);
    void AskForVideo();
    Steer* TileAt(int32_t index) const;
};

}  // namespace td
