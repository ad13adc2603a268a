#pragma once
// The garage hub of the level scene (built when the tuning's GarageStyle is "hub"): the hub
// object with its garage canvas (hidden until the menu's CARS or WHEELS button opens it), the
// title, the tab row, the back button, the two shared unlock buttons with the unlock label, the
// no-cash and no-video notices, the unlock confetti, the garage camera and its three views
// ("Car Selection", "Wheel Selection", "Spoiler Selection"), and the car catalogue's tiles.
//
// Attach point for the customisation catalogues (colours, wheel sets, spoilers, steering
// wheels): BuildGarage calls AttachCustomisationPanels(parts) once the hub and the car panel
// exist (garage_panels.cpp). A catalogue builds its panel under `parts.panelArea`, sets its hub
// reference (`parts.hub->color` ...) and calls AddGarageTab with its tab; the hub then shows
// the panel, moves the camera to the tab's view and re-selects the item in use on closing.
#include <string>
#include <vector>

#include "content/content_assets.h"
#include "content/levels/car_models.h"
#include "game/garage/selection_ui.h"

namespace td {
class GamePlay;
class CarSelection;
}  // namespace td

namespace td::content {

// Names the scripts and tests find.
inline constexpr const char* kGarageHubName = "SelectionUI";
inline constexpr const char* kGarageBackButtonName = "btn_GarageBack";
inline constexpr const char* kUnlockCoinsButtonName = "unlockBtn_coins";
inline constexpr const char* kUnlockVideoButtonName = "unlockBtn_video";
inline constexpr const char* kCarsPanelName = "CarSelection";
// A car's tile: "CarTile" + id.
std::string CarTileName(int id);
// A tab's button: "tab_cars", "tab_colors", "tab_wheels", "tab_spoilers", "tab_steers".
std::string GarageTabName(SelectionUI::Tab tab);

struct GarageParts {
    SelectionUI* hub = nullptr;
    CarSelection* cars = nullptr;
    GamePlay* play = nullptr;
    const ContentAssets* assets = nullptr;
    const std::vector<CarModel>* models = nullptr;  // the player cars, in id order
    Transform* screen = nullptr;                    // the garage canvas
    Transform* safeArea = nullptr;                  // the canvas's safe area: edge controls are pinned in it
    Transform* panelArea = nullptr;                 // the lower part of the screen, where a tab's panel goes
    Transform* tabRow = nullptr;                    // the tab buttons
};

// A tab: its button in the tab row (bound to SelectionUI.ShowTab(tab)), its panel and title.
void AddGarageTab(GarageParts& parts, SelectionUI::Tab tab, const std::string& caption, GameObject* panel,
                  const std::string& title);

// Builds the garage; nothing when the catalogue is empty (logged).
void BuildGarage(GamePlay& play, const ContentAssets& assets, const std::vector<CarModel>& models);

// The car catalogue's panel and tiles (car_tiles.cpp).
CarSelection* BuildCarPanel(GarageParts& parts);
// The customisation catalogues (garage_panels.cpp).
void AttachCustomisationPanels(GarageParts& parts);

}  // namespace td::content
