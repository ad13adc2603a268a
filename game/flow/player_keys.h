#pragma once
// Every key the game keeps in the player's store (platform/prefs.h): its name or the rule that
// composes it, its value type and the default a reader passes when the key is missing. Every
// reader and writer in the game goes through this file; no key text is written anywhere else.
//
// Rules:
// - A key carries its default: `Keys::MainLevelNo.Get()` reads with it, `Set(v)` writes.
// - Composed keys join their pieces with no separator; a number is its plain decimal text
//   (no sign when non-negative, no leading zeros, no separators): car 3, colour 2 -> "3Color2".
//   The text is built at each access from the current values, so a change of the car in use
//   changes which keys the customisation catalogues read.
// - A key holding a value of another type reads as its default (the store's rule); reading never
//   rewrites what is stored.
// - Flags are integers: 1 set, 0 clear.
#include <cstdint>
#include <string>
#include <string_view>

namespace td::Keys {

template <class T>
struct Key {
    std::string name;
    T defaultValue{};

    T Get() const;
    void Set(const T& value) const;
    bool Has() const;
    void Delete() const;
};

template <>
int32_t Key<int32_t>::Get() const;
template <>
void Key<int32_t>::Set(const int32_t& value) const;
template <>
float Key<float>::Get() const;
template <>
void Key<float>::Set(const float& value) const;
template <>
std::string Key<std::string>::Get() const;
template <>
void Key<std::string>::Set(const std::string& value) const;
extern template struct Key<int32_t>;
extern template struct Key<float>;
extern template struct Key<std::string>;

using IntKey = Key<int32_t>;
using FloatKey = Key<float>;
using TextKey = Key<std::string>;

// The decimal text of an id inside a composed key.
std::string Number(int32_t value);

// ---- Level progress ----
// Levels completed (won, skipped, skipped after a loss, hard level declined); the level shown is
// this + 1.
inline const IntKey MainLevelNo{"main_levelno", 0};
// Position in the level sequence, used modulo its length; stepped past excluded levels.
inline const IntKey ListLevelNo{"list_levelno", 0};
// The gameplay controller's own level counter, wraps to 0 after the last level.
inline const IntKey LevelId{"LevelId", 0};
// 1 once the rate prompt after the third won level has been offered.
inline const IntKey RateUsDemo{"rateusDemo", 0};
// Environment number (only under the environment test switch), used modulo the environments.
inline const IntKey EnvNo{"EnvNo", 0};

// ---- Cash, coins and rewards ----
// The cash balance; missing reads 0 everywhere.
inline const IntKey CurrentCash{"currentCash", 0};
// Coins collected in the current level (written, never read back).
inline const FloatKey Coins{"Coins", 0.f};
// Level-up reward bar, 0 to 1.
inline const FloatKey RewardProgression{"RewardProgression", 0.f};
// Index of the reward the level-up bar currently fills towards.
inline const IntKey RawardedCar{"RawardedCar", 0};
// Fill of the reward-car meter in percent, 15 to 100.
inline const FloatKey ProgressImage{"ProgressImage", 15.f};
// Position of the offered reward car among the cars not yet claimed.
inline const IntKey RawardCarIndex{"RawardCarIndex", 0};
// 1 once the car at that catalogue position has been obtained.
IntKey CarClaimed(int32_t index);
// 1 once the first, free turbo has been used.
inline const IntKey AlreadyBoughtTurbo{"alreadyBoughtTurbo", 0};
// 1 while the acceleration offer's boost waits for the next level to start.
inline const IntKey AccelerationBoost{"accelerationBoost", 0};
// Local date and time of the last daily reward, in the platform's default date-time text.
inline const TextKey DateLastVipReward{"date_last_vip_reward", ""};

// ---- Settings (all read the other way round: non-zero means off) ----
inline const IntKey CanPlaySound{"canPlaySound", 0};
inline const IntKey CanHaptic{"canHaptic", 0};
// The music, switched apart from the other sounds.
inline const IntKey CanPlayMusic{"canPlayMusic", 0};

// ---- Garage, first style ("id" an item's catalogue number, "car" the car's position) ----
inline const IntKey CurrentCarInUse{"currentCar_InUse", 0};
// Car shown and driven when the level scene starts; copied into ActivatedCar.
inline const IntKey CarToShowInStart{"CarToShowInStart", 0};
// The player car of the level: an index into the level's player-car list. The level controller
// reads it with 0, the vehicle shop with 4 (ActivatedCarInVehicleShop): on a fresh installation
// the two disagree until one of them writes the key.
inline const IntKey ActivatedCar{"ActivatedCar", 0};
inline const IntKey ActivatedCarInVehicleShop{"ActivatedCar", 4};
// 1 = car owned.
IntKey CarOwned(int32_t id);
// Rewarded videos watched towards car id.
IntKey CarVideosWatched(int32_t id);
// Body colour, wheel set, spoiler in use on that car.
IntKey ColorInUse(int32_t car);
IntKey WheelInUse(int32_t car);
IntKey SpoilerInUse(int32_t car);
// 1 = colour / wheel set / spoiler id owned for that car (car + "Color" + id ...).
IntKey ColorOwned(int32_t car, int32_t id);
IntKey WheelOwned(int32_t car, int32_t id);
IntKey SpoilerOwned(int32_t car, int32_t id);
// 1 = steering wheel owned.
IntKey SteerOwned(int32_t id);
// Rewarded videos watched towards steering wheel id.
IntKey SteerVideosWatched(int32_t id);
// Steering wheel in use, one for all cars.
inline const IntKey CurrentSteerInUse{"currentSteer_InUse", 0};

// ---- Garage, second style ("name" the vehicle's name text, "i" the option number) ----
// Rewarded videos watched towards the next video-unlocked vehicle.
inline const IntKey WatchedAdds{"WatchedAdds", 0};
// Vehicles unlocked in the shop with cash or videos.
inline const IntKey CarsPurchased{"CarsPurchased", 0};
// 1 = vehicle owned: the key is the vehicle's name itself.
IntKey VehicleOwned(std::string_view name);
// Option selected on that vehicle.
IntKey VehicleSelectedColorId(std::string_view name);
IntKey VehicleSelectedWheelId(std::string_view name);
IntKey VehicleSelectedSpoilerId(std::string_view name);
// 1 = option i owned on that vehicle ("Unlocked" / "UnlockedWheel" / "UnlockedSpoiler" + name + i).
IntKey VehicleColorUnlocked(std::string_view name, int32_t i);
IntKey VehicleWheelUnlocked(std::string_view name, int32_t i);
IntKey VehicleSpoilerUnlocked(std::string_view name, int32_t i);

// ---- Prompts ----
// 1 once the player has rated or declined for good.
inline const IntKey RateKM{"RateKM", 0};

}  // namespace td::Keys
