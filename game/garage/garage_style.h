#pragma once
// Which garage the level scene holds (the tuning asset's switch): the first-style hub with its
// catalogues, or the vehicle shop. The other style's objects are not built.
#include <cstdint>

namespace td {

enum class GarageStyle : int32_t { Hub = 0, VehicleShop = 1 };

}  // namespace td
