// The customisation catalogues of the garage (colours, wheel sets, spoilers, steering wheels) and
// the shop nudge, attached to the hub once it and the car panel exist; see garage_builder.h.
// Each car tile gets its model's wheel sets and spoilers; each colour, wheel and spoiler panel is
// a row of five tiles showing the car in use's thumbnails.
#include "content/garage/customisation_panels.h"
#include "content/garage/garage_builder.h"
#include "content/ui/ui_kit.h"
#include "game/garage/car_selection.h"
#include "game/garage/color_selection.h"
#include "game/garage/spoiler_selection.h"
#include "game/garage/steer_selection.h"
#include "game/garage/wheel_selection_new.h"

namespace td::content {

namespace {

using namespace ui;

constexpr float kTile = 196, kGap = 12;

// A tile with the children the customisation tiles find by name: the thumbnail, the highlighter,
// the in-use tick and the lock.
template <class TileT>
TileT* BuildTile(Transform* panel, const std::string& name, int slot) {
    const Vector2 at{(static_cast<float>(slot) - 2.f) * (kTile + kGap), 120};
    Button* button = MakeButton(name + std::to_string(slot), panel, "", Palette::Card, at, {kTile, kTile});
    Transform* t = button->transform();
    GameObject* picture = GameObject::CreateUI("thumbnil", t);
    Place(picture, {0, 6}, {kTile - 20, kTile - 20});
    auto* image = picture->AddComponent<Image>();
    image->preserveAspect = true;
    image->raycastTarget = false;
    GameObject* selection = MakePanel("Selection", t, Palette::Gold, {0, -kTile / 2.f + 6}, {kTile, 12});
    GameObject* tick = MakePanel("checkmark", t, Palette::Green, {40, kTile / 2.f - 22}, {110, 40});
    MakeLabel("Text", tick->transform(), "IN USE", 24, Palette::White, {0, 0}, {110, 40});
    GameObject* locked = MakePanel("Locked", t, Color::FromBytes(12, 16, 40, 120), {0, 0}, {kTile, kTile});
    MakeLabel("Text", locked->transform(), "LOCKED", 28, Palette::White, {0, -kTile / 2.f + 30}, {kTile, 40});
    for (GameObject* g : {selection, tick, locked}) {
        g->GetComponent<Image>()->raycastTarget = false;
        g->SetActive(false);
    }
    auto* tile = button->gameObject()->AddComponent<TileT>();
    tile->id = slot;
    return tile;
}

template <class PanelT, class TileT>
PanelT* BuildPanel(GarageParts& parts, const char* name, const char* tileName) {
    GameObject* object = MakeGroup(name, parts.panelArea);
    auto* panel = object->AddComponent<PanelT>();
    panel->catalogue = parts.assets->cars;
    for (int slot = 0; slot < Car::kSlots; ++slot)
        panel->tiles.push_back(BuildTile<TileT>(object->transform(), tileName, slot));
    // Inactive until the hub's start-up enables it, once the car panel knows the car in use: that
    // first enable applies the car's item in use.
    object->SetActive(false);
    return panel;
}

// Every car tile carries its model's wheel sets (the models under the four wheels) and spoilers.
void GiveCarsTheirParts(const GarageParts& parts) {
    for (Car* tile : parts.cars->GetComponentsInChildren<Car>(true)) {
        if (tile->id < 0 || tile->id >= static_cast<int>(parts.models->size())) continue;
        const CarModel& model = (*parts.models)[static_cast<size_t>(tile->id)];
        if (model.wheelSets.empty()) continue;
        tile->wheels.clear();
        for (const auto& set : model.wheelSets) {
            Car::Wheels wheels;
            for (GameObject* w : set) wheels.wheel_Models.push_back(w);
            tile->wheels.push_back(wheels);
        }
        tile->spoilers.clear();
        for (GameObject* spoiler : model.spoilers) tile->spoilers.push_back(spoiler);
    }
}

}  // namespace

std::string CustomisationTileName(SelectionUI::Tab tab, int slot) {
    switch (tab) {
        case SelectionUI::ColorsTab:
            return kColorTileName + std::to_string(slot);
        case SelectionUI::WheelsTab:
            return kWheelTileName + std::to_string(slot);
        case SelectionUI::SpoilersTab:
            return kSpoilerTileName + std::to_string(slot);
        default:
            return kSteerTileName + std::to_string(slot);
    }
}

void AttachCustomisationPanels(GarageParts& parts) {
    SelectionUI& hub = *parts.hub;
    GiveCarsTheirParts(parts);
    auto* colors = BuildPanel<ColorSelection, Colors>(parts, kColorPanelName, kColorTileName);
    auto* wheels = BuildPanel<WheelSelectionNew, Wheel>(parts, kWheelPanelName, kWheelTileName);
    auto* spoilers = BuildPanel<SpoilerSelection, Spoiler>(parts, kSpoilerPanelName, kSpoilerTileName);
    hub.color = colors;
    hub.wheel = wheels;
    hub.spoiler = spoilers;
    AddGarageTab(parts, SelectionUI::ColorsTab, "PAINT", colors->gameObject(), "PAINT");
    AddGarageTab(parts, SelectionUI::WheelsTab, "WHEELS", wheels->gameObject(), "WHEELS");
    AddGarageTab(parts, SelectionUI::SpoilersTab, "SPOILER", spoilers->gameObject(), "SPOILER");
    SteerSelection* steers = BuildSteerPanel(parts);
    hub.steer = steers;
    AddGarageTab(parts, SelectionUI::SteersTab, "STEER", steers->gameObject(), "STEER");
    BuildShopNudge(parts, steers->transform());
}

}  // namespace td::content
