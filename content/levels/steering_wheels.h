#pragma once
// The steering wheels the garage sells, read from assets/cars/steering_wheels.json: each one's
// look (the picture on the steering pad is rendered from its model) and its price, and the turbo
// look the pad shows while the level turbo runs. One steering wheel serves every car.
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/math.h"

namespace td::content {

// How a steering wheel is unlocked: with cash, with rewarded videos, or always owned.
enum class SteerPrice { Coins = 0, Videos = 1, Vip = 2 };

struct SteeringWheelData {
    int id = 0;
    std::string name;
    // The look: the rim ("round", or "flat" with a flat bottom), its colour and a top marker of
    // `marker` colour (none when `hasMarker` is false), `spokes` (2 to 4) and the hub.
    std::string shape = "round";
    Color rim{0.16f, 0.18f, 0.24f, 1.f};
    Color spoke{0.23f, 0.25f, 0.32f, 1.f};
    Color hub{0.18f, 0.5f, 0.93f, 1.f};
    Color marker{0.9f, 0.2f, 0.2f, 1.f};
    bool hasMarker = false;
    bool glow = false;  // the rim glows in its own colour
    int spokes = 3;
    Color gear{0.95f, 0.79f, 0.3f, 1.f};  // the gear knob that comes with it
    // The tile's price.
    SteerPrice priceType = SteerPrice::Coins;
    int coins_required = 0, NewCoins_required = 0, videos_required = 0, Oldvideos_required = 0;
};

struct SteeringWheelCatalogue {
    std::vector<SteeringWheelData> steers;  // in tile order, id = position
    SteeringWheelData turbo;                // the look shown while the level turbo runs
};

// The catalogue; an entry with a bad value is refused with the file and entry named in `error`,
// and the result is empty.
SteeringWheelCatalogue ParseSteeringWheels(const std::string& text, const std::string& label,
                                           std::string& error);
// assets/cars/steering_wheels.json beside the resource folder; logs and returns nothing on error.
SteeringWheelCatalogue LoadSteeringWheels();

// The resource path of a steering wheel's picture ("SteerData/Steer" + id) and of the turbo one.
std::string SteeringWheelPicturePath(int id);
std::string TurboSteeringWheelPicturePath();

// The steering wheel's model, facing -z, rim radius 1, centred on the origin of `parent`.
GameObject* BuildSteeringWheelModel(const SteeringWheelData& look, Transform* parent);

}  // namespace td::content
