// The steering-wheel tab of the garage: one tile per steering wheel (its picture, price tag and
// the children the tile finds by name), a large picture of the tapped one, and on the menu the
// steering pad showing the picture of the steering wheel in use with its own gear knob.
#include "content/garage/customisation_panels.h"
#include "content/levels/steering_wheels.h"
#include "content/ui/ui_kit.h"
#include "game/flow/game_play.h"
#include "game/garage/steer_selection.h"
#include "platform/log.h"
#include "platform/resources.h"

namespace td::content {

namespace {

using namespace ui;

constexpr float kTile = 160, kGap = 12;

Steer::PriceType TilePrice(SteerPrice price) {
    switch (price) {
        case SteerPrice::Videos:
            return Steer::PriceType::Videos;
        case SteerPrice::Vip:
            return Steer::PriceType::Vip;
        default:
            return Steer::PriceType::Coins;
    }
}

Steer* BuildTile(Transform* panel, const SteeringWheelData& data, const SpriteHandle& picture, size_t count) {
    const float x = (static_cast<float>(data.id) - static_cast<float>(count - 1) / 2.f) * (kTile + kGap);
    Button* button = MakeButton(CustomisationTileName(SelectionUI::SteersTab, data.id), panel, "",
                                Palette::Card, {x, -170}, {kTile, kTile + 40});
    Transform* t = button->transform();
    GameObject* image = GameObject::CreateUI("Picture", t);
    Place(image, {0, 10}, {kTile - 16, kTile - 16});
    auto* face = image->AddComponent<Image>();
    face->sprite = picture;
    face->preserveAspect = true;
    face->raycastTarget = false;
    GameObject* selection = MakePanel("Selection", t, Palette::Gold, {0, -kTile / 2.f - 14}, {kTile, 12});
    GameObject* tick = MakePanel("checkmark", t, Palette::Green, {0, kTile / 2.f}, {110, 36});
    MakeLabel("Text", tick->transform(), "IN USE", 22, Palette::White, {0, 0}, {110, 36});
    GameObject* locked =
        MakePanel("Locked", t, Color::FromBytes(12, 16, 40, 120), {0, 0}, {kTile, kTile + 40});
    MakeLabel("Text", locked->transform(), "LOCKED", 26, Palette::White, {0, -kTile / 2.f}, {kTile, 40});
    GameObject* price = MakePanel("Price", t, Palette::Orange, {0, kTile / 2.f}, {110, 36});
    MakeLabel("Icon", price->transform(), ">", 24, Palette::White, {-40, 0}, {30, 36});
    MakeLabel("Tag", price->transform(), "", 24, Palette::White, {10, 0}, {80, 36});
    for (GameObject* g : {selection, tick, locked, price}) {
        g->GetComponent<Image>()->raycastTarget = false;
        g->SetActive(false);
    }
    auto* tile = button->gameObject()->AddComponent<Steer>();
    tile->id = data.id;
    tile->priceType = TilePrice(data.priceType);
    tile->coins_required = data.coins_required;
    tile->NewCoins_required = data.NewCoins_required;
    tile->videos_required = data.videos_required;
    tile->Oldvideos_required = data.Oldvideos_required;
    return tile;
}

// The gear knob of one steering wheel, over the gear bar's handle (only the one in use shows).
GameObject* BuildGearKnob(Transform* handle, const SteeringWheelData& data) {
    GameObject* knob = MakePanel("Knob" + std::to_string(data.id), handle, data.gear, {0, 0}, {0, 0});
    knob->rectTransform()->StretchToParent();
    knob->GetComponent<Image>()->raycastTarget = false;
    knob->SetActive(data.id == 0);
    return knob;
}

// The steering pad shows the picture of a steering wheel instead of its drawn rim, spokes and hub.
void DressSteeringPad(Image& pad, const SpriteHandle& picture) {
    pad.sprite = picture;
    pad.color = Palette::White;
    pad.type = ImageType::Simple;
    pad.preserveAspect = true;
    Transform* t = pad.transform();
    for (int i = 0; i < t->childCount(); ++i) {
        GameObject* child = t->GetChild(i)->gameObject();
        if (child->name == "Rim" || child->name == "Spoke" || child->name == "Hub") child->SetActive(false);
    }
}

}  // namespace

SteerSelection* BuildSteerPanel(GarageParts& parts) {
    GameObject* object = MakeGroup(kSteerPanelName, parts.panelArea);
    auto* panel = object->AddComponent<SteerSelection>();
    const SteeringWheelCatalogue steers = LoadSteeringWheels();
    if (steers.steers.empty()) {
        Log::Error("Garage: no steering wheels; the steering tab is empty");
        return panel;
    }
    GameObject* preview = GameObject::CreateUI("SteerPreview", object->transform());
    Place(preview, {0, 140}, {280, 280});
    auto* previewImage = preview->AddComponent<Image>();
    previewImage->preserveAspect = true;
    previewImage->raycastTarget = false;
    panel->previewImage = previewImage;

    Transform* handle = nullptr;
    if (GameObject* gear = parts.play->gear)
        if (Transform* h = gear->transform()->Find("SlidingArea/Handle")) handle = h;
    for (const SteeringWheelData& data : steers.steers) {
        SpriteHandle picture = Resources::Load<Sprite>(SteeringWheelPicturePath(data.id));
        BuildTile(object->transform(), data, picture, steers.steers.size());
        panel->dashboard.push_back({picture, handle ? BuildGearKnob(handle, data) : nullptr});
    }
    if (Image* pad = parts.play->steeringImg) {
        DressSteeringPad(*pad, panel->dashboard.front().steer);
        panel->steerImage = pad;
    }
    parts.hub->_spriteTurboSteer = Resources::Load<Sprite>(TurboSteeringWheelPicturePath());
    object->SetActive(false);  // enabled by the hub's start-up, as the other catalogues
    return panel;
}

}  // namespace td::content
