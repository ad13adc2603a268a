#pragma once
// The garage's three customisation catalogues (body colours, wheel sets, spoilers) have one shape,
// told here once; ColorSelection, WheelSelectionNew and SpoilerSelection (with their tiles Colors,
// Wheel and Spoiler) are this shape with their own kind: keys, thumbnails, how an item is applied
// to the car, the reward name.
//
// - Ownership is per car: a tile answers for the car in use at the moment of asking (key car +
//   "Color" + id, composed at each read). Slot 0 is owned by every car.
// - A tile's price is its slot's price on the car in use's catalogue record (the scene's value
//   when the car has no record). With NewShop on an item costs its price or one rewarded video,
//   with it off one rewarded video.
// - Tapping a tile previews the item on the car in use (owned or not); an owned item also becomes
//   the car's item in use. Leaving the tab or closing the garage re-selects the item in use,
//   undoing a preview.
// - A purchase stores the cash (or, for a video, nothing but) and the ownership with the item in
//   use in one store transaction: a kill between them loses nothing and grants nothing twice.
//   A balance equal to the price buys (CanAfford), as the shop nudge promises.
// - The stored item in use is checked: out of range or of another type, it is logged and slot 0
//   is used.
//
// Scene contract: each tile is a button with the children "Locked", "Selection", "checkmark" and
// "thumbnil" (an image); the panel's tile list is set in slot order; the hub (SelectionUI::ins)
// and the car panel (CarSelection::ins) exist when the tiles first refresh.
#include <array>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "game/flow/player_keys.h"
#include "game/garage/car_catalogue.h"
#include "game/garage/garage_panel.h"
#include "platform/engine.h"
#include "platform/sprite.h"
#include "platform/ui.h"

namespace td {

class Car;
class CustomisationCatalogue;

// What sets one catalogue apart from the other two.
struct CustomisationKind {
    const char* panel;            // "ColorSelection", for the log
    const char* item;             // "colour"
    const char* selectMethod;     // "UpdateColor_OnClick": the tile's listener, bound by name
    std::string_view rewardName;  // "color_newSelection_unlock"
    Keys::IntKey (*ownedKey)(int32_t car, int32_t id);  // car + "Color" + id
    Keys::IntKey (*inUseKey)(int32_t car);              // "currentColor_InUse" + car
    // The item in use on a car (checked), the thumbnails and how many items the car has.
    int32_t (*inUse)(const Car& car);
    const std::array<SpriteHandle, 5>& (*sprites)(const Car& car);
    int32_t (*count)(const Car& car);
    void (*apply)(Car& car, int index);
    // The slot's cash price on a catalogue record (-1 when the record has no such slot).
    int32_t (*price)(const CarRecord& record, int32_t id);
};

// One tile of a customisation catalogue.
class CustomisationTile : public Behaviour {
public:
    static constexpr float kRefreshWait = 0.01f;  // game seconds

    int32_t id = 0;              // the slot, 0 to 4: the tile's position in the panel's list
    int32_t coins_required = 0;  // the scene's price; replaced by the car in use's record
    Ref<GameObject> lockImage;
    Ref<GameObject> highlighter;
    Ref<GameObject> tick;
    Ref<Image> thumbnil;
    SequenceHandle temp;

    // The panel the tile belongs to (its kind's registered panel), or null.
    virtual CustomisationCatalogue* Catalogue() const = 0;

    // car in use + kind + id.
    int32_t unlocked() const;
    void SetUnlocked(int32_t value) const;
    bool IsOwned() const { return id == 0 || unlocked() == 1; }
    // The tile last tapped or selected on its panel: the one the unlock buttons answer for.
    bool IsSelected() const;

    void Start() override;
    void OnEnable() override;

    void GetLockUI();
    void GetData_of_SelectedCar();
    void UpdateMyLockStatus();
    void Update_UnlockUI(bool consBtn, bool videoBtn);
    void GetData_of_SelectedCar_delay();

    Sequence Refresh();
};

// The panel of a customisation catalogue.
class CustomisationCatalogue : public GaragePanel {
public:
    static constexpr float kRefreshWait = 0.02f;  // game seconds: after the tiles' own refresh

    explicit CustomisationCatalogue(const CustomisationKind& kind) : kind_(&kind) {}

    // The tiles in slot order (allColors, allWheelss, allSpoilers), the last tapped one and its
    // position, the car in use's item in use (copied when the panel is enabled).
    std::vector<Ref<CustomisationTile>> tiles;
    Ref<CustomisationTile> clicked;
    int32_t clickedIndex = 0;
    int32_t current_InUse = 0;
    SequenceHandle temp;
    // The prices per car (the scene builder sets it; without it the tiles keep their own).
    std::shared_ptr<const CarCatalogue> catalogue;

    const CustomisationKind& kind() const { return *kind_; }
    // "currentCash", 0 when missing.
    int32_t totalCoins() const;
    // The car in use's tile of the car panel, or null.
    static Car* CarInUse();

    void OnEnable() override;

    void Select(int index);  // UpdateX_OnClick
    void UpdateTickMark(int index);
    void Open();  // OpenX: UpdateTickMark(current_InUse)
    void Buy_Click();
    void Buy_ClickPrice();
    void Buy_ClickVideo();
    void Unlock();  // UnlockX
    void OnVideoWatched();
    void Select_delay();  // UpdateX_OnClick_delay

    void SelectInUse() override { Select(current_InUse); }
    void UnlockAll_Test() override;

    Sequence RefreshInUse();

private:
    void AskForVideo();
    // The tile at `index`, or null (logged).
    CustomisationTile* TileAt(int index) const;
    const CustomisationKind* kind_;
};

}  // namespace td
