#pragma once
// One tile of the garage's car catalogue (a button). It knows its car's prices from the car
// catalogue, shows the car's lock, selection, in-use tick and price tag, configures the hub's two
// shared unlock buttons for its car, and carries the car's customisation data (body material,
// colour materials, wheel sets, spoilers and their thumbnails) that the colour, wheel and
// spoiler catalogues apply to the car in use.
//
// Scene contract: the tile's children "Locked", "Selection", "checkmark" and "Price" (whose
// second child carries the tag's text) are found when the tile is created; the prices, the id and
// the model references are set by the scene builder.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "game/flow/player_keys.h"
#include "game/garage/car_catalogue.h"
#include "platform/engine.h"
#include "platform/rendering.h"
#include "platform/sprite.h"
#include "platform/ui.h"

namespace td {

class Car : public Behaviour {
public:
    using PriceType = td::PriceType;

    // Cars above this id are owned by every player and load no body materials.
    static constexpr int32_t kAlwaysOwnedAbove = 16;
    static constexpr int32_t kSlots = 5;

    // One wheel set: its wheel models on the car.
    struct Wheels {
        std::vector<Ref<GameObject>> wheel_Models;
    };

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
    std::shared_ptr<Material> bodyMaterial;
    std::array<std::shared_ptr<Material>, kSlots> colors{};
    std::array<SpriteHandle, kSlots> colorSprites{};
    std::vector<Wheels> wheels;
    std::array<SpriteHandle, kSlots> wheelSprites{};
    std::vector<Ref<GameObject>> spoilers;
    std::array<SpriteHandle, kSlots> spoilerSprites{};

    // Stored per car ("Car" + id and the per-car keys of docs/garage.md).
    Keys::IntKey UnlockedKey() const { return Keys::CarOwned(id); }
    int32_t unlocked() const { return UnlockedKey().Get(); }
    void SetUnlocked(int32_t value) const { UnlockedKey().Set(value); }
    int32_t videos_Watched() const { return Keys::CarVideosWatched(id).Get(); }
    void SetVideos_Watched(int32_t value) const { Keys::CarVideosWatched(id).Set(value); }
    // The slot in use on this car (checked: out of range or of another type reads 0, logged).
    int32_t currentColor_InUse() const;
    int32_t currentWheel_InUse() const;
    int32_t currentSpoiler_InUse() const;
    void SetCurrentColor_InUse(int32_t value) const { Keys::ColorInUse(id).Set(value); }
    void SetCurrentWheel_InUse(int32_t value) const { Keys::WheelInUse(id).Set(value); }
    void SetCurrentSpoiler_InUse(int32_t value) const { Keys::SpoilerInUse(id).Set(value); }
    // Owned: stored 1, or the starter car.
    bool IsOwned() const { return id == 0 || unlocked() == 1; }

    void Awake() override;
    void Start() override;

    void GetLockUI();
    void UpdateMyLockStatus();
    void Update_UnlockUI(bool consBtn, bool videoBtn, bool price);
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
};

}  // namespace td
