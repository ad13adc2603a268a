#pragma once
// The car catalogue from Config/car_catalogue.json (game/garage/car_catalogue.h).
//
// The catalogue is checked whole when it is read: a missing or wrongly typed value, a price below
// 0, an unknown price or unlock type, a vehicle name that breaks the key rule, or entries out of
// id order refuse it with an error naming the file, the entry and the key
// ("Config/car_catalogue.json: cars[3].coins_required: -5 is below 0"). A refused catalogue is
// empty: the garages are not built and car 0 drives; nothing stored is touched.
#include <memory>
#include <string>

#include "game/garage/car_catalogue.h"
#include "platform/json.h"

namespace td::content {

inline constexpr const char* CarCataloguePath = "Config/car_catalogue";

// Reads a catalogue document; on a fault returns an empty catalogue and the message in `error`.
CarCatalogue ReadCarCatalogue(const Json* document, const std::string& file, std::string& error);
// The shipped catalogue (logged and empty when refused).
std::shared_ptr<const CarCatalogue> LoadCarCatalogue();

// The vehicle-shop name rule: "Vehicle", a capital letter, then letters only. With letters only
// and the fixed stem, a name followed by an option number can never spell another key.
bool IsValidVehicleName(const std::string& name);

}  // namespace td::content
