#pragma once
// The garage's customisation catalogues and the shop nudge (garage_panels.cpp, steer_panel.cpp,
// shop_nudge.cpp), attached by AttachCustomisationPanels (garage_builder.h). Names the scripts
// and tests find: the panels, and each tile as its kind's name + slot ("ColorTile2").
#include <string>

#include "content/garage/garage_builder.h"

namespace td {
class SteerSelection;
}

namespace td::content {

inline constexpr const char* kColorPanelName = "ColorSelection";
inline constexpr const char* kWheelPanelName = "WheelSelectionNew";
inline constexpr const char* kSpoilerPanelName = "SpoilerSelection";
inline constexpr const char* kSteerPanelName = "SteerSelection";
inline constexpr const char* kColorTileName = "ColorTile";
inline constexpr const char* kWheelTileName = "WheelTile";
inline constexpr const char* kSpoilerTileName = "SpoilerTile";
inline constexpr const char* kSteerTileName = "SteerTile";
inline constexpr const char* kShopEmphasisName = "ShopEmphasisButton";
inline constexpr const char* kShopNudgeName = "ShopNudge";

// The tile of `slot` on the panel of `tab` (colours, wheels, spoilers, steering wheels).
std::string CustomisationTileName(SelectionUI::Tab tab, int slot);

// The steering-wheel panel: a tile per steering wheel of assets/cars/steering_wheels.json, its
// picture on the menu's steering pad (the pad shows the picture instead of its drawn wheel) with
// a gear knob of its own, the turbo picture for the hub.
SteerSelection* BuildSteerPanel(GarageParts& parts);

// The shop nudge: the cheapest-price scan over the car and steering-wheel tiles and the
// emphasised garage button over the menu's CARS button.
void BuildShopNudge(GarageParts& parts, Transform* steersHolder);

}  // namespace td::content
