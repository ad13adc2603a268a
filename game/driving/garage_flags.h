#pragma once
// The two garage states the driving components read: the vehicle shop's garage flag (its garage
// view is open: cars are shown, not driven) and the first-style garage's open flag (its shop is
// open: the car's headlights are switched off). Each reads false when the level holds no such
// garage (the tuning's garage style builds one of them).
namespace td {

// VehicleSelection.garageOnFlag (game/vehicle_shop/vehicle_selection.cpp).
bool VehicleShopGarageOn();
// SelectionUI.isInIap (false when the level holds no garage hub); game/garage/selection_ui.cpp.
bool FirstGarageOpen();

}  // namespace td
