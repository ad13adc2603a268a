/*
 * Runs one car tile of the garage: it takes over catalogue prices, loads paints and thumbnails,
 * and shows a chosen colour, wheel set or spoiler on the model. Resource paths and stored keys are
 * both built from the id, so the id must be set before Start loads the resources and wires the
 * button. The Apply methods change only the model; storing the choice is left to the setters in
 * the header.
 */
#include "game/garage/car.h"

#include <filesystem>
#include <string>

#include "game/garage/car_selection.h"
#include "game/garage/selection_ui.h"
#include "game/garage/stored_index.h"
#include "platform/resources.h"

namespace td {

using garage::SetActive;

namespace {

// The car's resource folder; a car whose resources were not generated keeps its model's paint.
std::string CarData(int32_t id) {
    return "CarData/Car" + std::to_string(id);
}
bool HasCarData(int32_t id) {
    // With the error code passed in, a missing or unreadable folder gives false instead of
    // throwing.
    std::error_code ec;
    return std::filesystem::is_directory(std::filesystem::path(Resources::root()) / CarData(id), ec);
}

void LoadSprites(int32_t id, const char* kind, std::array<SpriteHandle, Car::kSlots>& into) {
    if (!HasCarData(id)) return;
    // Car 3, kind "Wheel", slot 2 loads "CarData/Car3/Wheel/2".
    for (int i = 0; i < Car::kSlots; ++i)
        into[static_cast<size_t>(i)] =
            Resources::Load<Sprite>(CarData(id) + "/" + kind + "/" + std::to_string(i));
}

}  // namespace

int32_t Car::currentColor_InUse() const {
    return ReadStoredIndex(Keys::ColorInUse(id), kSlots);
}
int32_t Car::currentWheel_InUse() const {
    // The limit is kept at 1 or more, so a car without wheel sets still has slot 0 as a valid
    // index.
    return ReadStoredIndex(Keys::WheelInUse(id), std::max<int32_t>(1, static_cast<int32_t>(wheels.size())));
}
int32_t Car::currentSpoiler_InUse() const {
    return ReadStoredIndex(Keys::SpoilerInUse(id),
                           std::max<int32_t>(1, static_cast<int32_t>(spoilers.size())));
}

void Car::TakePrices(const CarRecord& record) {
    id = record.id;
    priceType = record.priceType;
    coins_required = record.coins_required;
    NewCoins_required = record.NewCoins_required;
    videos_required = record.videos_required;
    Oldvideos_required = record.Oldvideos_required;
}

void Car::Awake() {
    GetLockUI();
}

void Car::Start() {
    LoadMaterialFromResource();
    UpdateMyLockStatus();
    LoadCustomizationSprites_FromResource();
    if (auto* button = GetComponent<Button>()) {
        // The id is copied into the callback here, so a later TakePrices would not change which
        // car the click reports.
        if (CarSelection* panel = CarSelection::ins)
            button->onClick.AddPersistent<CarSelection>(
                panel, "UpdateCar_OnClick", [i = id](CarSelection& p) { p.UpdateCar_OnClick(i); });
        if (SelectionUI* hub = SelectionUI::ins)
            button->onClick.Bind(hub, "PlaySound_Click", &SelectionUI::PlaySound_Click);
    }
}

void Car::ShowUnlockButtons(bool coinsBtn, bool videoBtn) {
    garage::ShowUnlockButtons(coinsBtn, videoBtn, CarSelection::ins.get());
}

void Car::LoadMaterialFromResource() {
    // Car 16 still loads its paints, car 17 does not; the thumbnails have no such limit.
    if (id > kAlwaysOwnedAbove || !HasCarData(id)) return;
    for (int i = 0; i < kSlots; ++i)
        colors[static_cast<size_t>(i)] =
            Resources::Load<Material>(CarData(id) + "/Body/" + std::to_string(i));
}

void Car::LoadCustomizationSprites_FromResource() {
    GetColorSpritesFromResource();
    GetWheelSpritesFromResource();
    GetSpoilerSpritesFromResource();
}

void Car::GetColorSpritesFromResource() {
    LoadSprites(id, "Color", colorSprites);
}
void Car::GetWheelSpritesFromResource() {
    LoadSprites(id, "Wheel", wheelSprites);
}
void Car::GetSpoilerSpritesFromResource() {
    LoadSprites(id, "Spoiler", spoilerSprites);
}

void Car::ApplyColor(int colorIndex) {
    if (colorIndex < 0 || colorIndex >= kSlots || !bodyMaterial) return;
    // The paint is copied into the existing material, so whatever holds bodyMaterial shows it; an
    // empty slot leaves the present paint.
    if (const auto& paint = colors[static_cast<size_t>(colorIndex)])
        bodyMaterial->CopyPropertiesFromMaterial(*paint);
}

void Car::ApplyWheel(int wheelIndex) {
    // Visits all sets so the previous one is switched off: with three sets and index 1, sets 0 and
    // 2 are hidden. An index matching no set hides them all.
    for (size_t i = 0; i < wheels.size(); ++i) {
        for (GameObject* model : wheels[i].wheel_Models)
            if (model) model->SetActive(static_cast<int>(i) == wheelIndex);
    }
}

void Car::ApplySpoiler(int spoilerIndex) {
    for (size_t i = 0; i < spoilers.size(); ++i) SetActive(spoilers[i], static_cast<int>(i) == spoilerIndex);
}

}  // namespace td
