#pragma once
// One tile of the garage's car catalogue (a button). It knows its car's prices from the car
// catalogue, shows the car's lock, selection, in-use tick and price tag (a priced tile, the price
// tag counting the older video requirement), configures the hub's two shared unlock buttons for
// its car, and carries the car's customisation data (body material, colour materials, wheel sets,
// spoilers and their thumbnails) that the colour, wheel and spoiler catalogues apply to the car in
// use.
//
// Scene contract: the priced tile's children; the prices, the id and the model references are set
// by the scene builder.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "game/flow/player_keys.h"
#include "game/garage/car_catalogue.h"
#include "game/garage/priced_tile.h"
#include "platform/engine.h"
#include "platform/rendering.h"
#include "platform/sprite.h"
#include "platform/ui.h"

namespace td {

class Car : public PricedTile {
public:
    using PriceType = td::PriceType;

    // Cars above this id are owned by every player and load no body materials.
    static constexpr int32_t kAlwaysOwnedAbove = 16;
    static constexpr int32_t kSlots = 5;

    // One wheel set: its wheel models on the car.
    struct Wheels {
        std::vector<Ref<GameObject>> wheel_Models;
    };

    std::shared_ptr<Material> bodyMaterial;
    std::array<std::shared_ptr<Material>, kSlots> colors{};
    std::array<SpriteHandle, kSlots> colorSprites{};
    std::vector<Wheels> wheels;
    std::array<SpriteHandle, kSlots> wheelSprites{};
    std::vector<Ref<GameObject>> spoilers;
    std::array<SpriteHandle, kSlots> spoilerSprites{};

    // Stored per car ("Car" + id and the per-car keys of docs/garage.md).
    Keys::IntKey UnlockedKey() const override { return Keys::CarOwned(id); }
    Keys::IntKey VideosWatchedKey() const override { return Keys::CarVideosWatched(id); }
    // The slot in use on this car (checked: out of range or of another type reads 0, logged).
    int32_t currentColor_InUse() const;
    int32_t currentWheel_InUse() const;
    int32_t currentSpoiler_InUse() const;
    void SetCurrentColor_InUse(int32_t value) const { Keys::ColorInUse(id).Set(value); }
    void SetCurrentWheel_InUse(int32_t value) const { Keys::WheelInUse(id).Set(value); }
    void SetCurrentSpoiler_InUse(int32_t value) const { Keys::SpoilerInUse(id).Set(value); }

    void Awake() override;
    void Start() override;

    void LoadMaterialFromResource();
    void LoadCustomizationSprites_FromResource();
    void GetColorSpritesFromResource();
    void GetWheelSpritesFromResource();
    void GetSpoilerSpritesFromResource();
    void ApplyColor(int colorIndex);
    void ApplyWheel(int wheelIndex);
    void ApplySpoiler(int spoilerIndex);

    // The prices of a catalogue record.
    void TakePrices(const CarRecord& record);

protected:
    int32_t AlwaysOwnedAbove() const override { return kAlwaysOwnedAbove; }
    int32_t TagVideosRequired() const override { return Oldvideos_required; }
    void ShowUnlockButtons(bool coinsBtn, bool videoBtn) override;
};

}  // namespace td
