// The car catalogue's panel: one tile per car of the catalogue, four to a row, each with its
// name and paint swatch and the children the tile finds by name ("Locked", "Selection",
// "checkmark", "Price" with the tag's text as its second child).
#include "content/garage/garage_builder.h"
#include "content/ui/ui_kit.h"
#include "game/garage/car_selection.h"

namespace td::content {

namespace {

using namespace ui;

constexpr int kColumns = 4;
constexpr float kTileW = 250, kTileH = 190, kGapX = 10, kGapY = 20;

Car* BuildTile(Transform* panel, const CarRecord& record, const CarModel* model, int index) {
    const int row = index / kColumns, column = index % kColumns;
    const Vector2 at{(static_cast<float>(column) - (kColumns - 1) / 2.f) * (kTileW + kGapX),
                     240.f - static_cast<float>(row) * (kTileH + kGapY)};
    Button* button = MakeButton(CarTileName(record.id), panel, "", Palette::Card, at, {kTileW, kTileH});
    Transform* t = button->transform();
    const Color paint = model && model->bodyMaterial ? model->bodyMaterial->color() : Palette::Gray;
    MakePanel("Swatch", t, paint, {0, 2}, {170, 58})->GetComponent<Image>()->raycastTarget = false;
    MakeLabel("Name", t, record.name, TypeSize::Small, Palette::White, {0, -60}, {kTileW, 46});

    GameObject* selection = MakePanel("Selection", t, Palette::Gold, {0, -kTileH / 2.f + 6}, {kTileW, 12});
    GameObject* tick = MakePanel("checkmark", t, Palette::Green, {70, 72}, {110, 40});
    MakeLabel("Text", tick->transform(), "IN USE", 24, Palette::White, {0, 0}, {110, 40});
    GameObject* locked = MakePanel("Locked", t, Color::FromBytes(12, 16, 40, 170), {0, 0}, {kTileW, kTileH});
    MakeLabel("Text", locked->transform(), "LOCKED", TypeSize::Small, Palette::White, {0, 2}, {kTileW, 50});
    GameObject* price = MakePanel("Price", t, Palette::Orange, {-60, 72}, {120, 40});
    MakeLabel("Icon", price->transform(), ">", 26, Palette::White, {-42, 0}, {30, 40});
    MakeLabel("Tag", price->transform(), "", 26, Palette::White, {12, 0}, {90, 40});
    for (GameObject* g : {selection, tick, locked, price}) {
        g->GetComponent<Image>()->raycastTarget = false;
        g->SetActive(false);
    }

    auto* tile = button->gameObject()->AddComponent<Car>();
    tile->TakePrices(record);
    if (model) {
        tile->bodyMaterial = model->bodyMaterial;
        // The car wears wheel set 0 (its four wheels) until the wheel catalogue gives it more.
        Car::Wheels set;
        for (GameObject* wheel : model->wheels) set.wheel_Models.push_back(wheel);
        tile->wheels.push_back(set);
    }
    return tile;
}

}  // namespace

std::string CarTileName(int id) {
    return "CarTile" + std::to_string(id);
}

CarSelection* BuildCarPanel(GarageParts& parts) {
    GameObject* panel = MakeGroup(kCarsPanelName, parts.panelArea);
    const auto& cars = parts.assets->cars->cars;
    const size_t models = parts.models->size();
    for (size_t i = 0; i < cars.size() && i < models; ++i)
        BuildTile(panel->transform(), cars[i], &(*parts.models)[i], static_cast<int>(i));
    return panel->AddComponent<CarSelection>();
}

}  // namespace td::content
