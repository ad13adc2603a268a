/*
 * Tests a proposed vehicle name rule by rule and returns the first reason it fails, or an empty
 * string when it passes. The key tables catch names equal to a fixed key, while the letter, prefix
 * and "Selected" tests guard against keys composed at run time. A new plain key must be added to
 * the tables, or a car could take its name.
 */
#include "game/vehicle_shop/vehicle_names.h"

#include <algorithm>

#include "game/flow/player_keys.h"

namespace td {

namespace {

// Fixed ASCII ranges do not depend on the locale, and negative char values are simply refused.
bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Every plain (not composed) key of the store.
const Keys::IntKey* const kPlainIntKeys[] = {
    &Keys::MainLevelNo,      &Keys::ListLevelNo,       &Keys::LevelId,        &Keys::RateUsDemo,
    &Keys::EnvNo,            &Keys::CurrentCash,       &Keys::RawardedCar,    &Keys::RawardCarIndex,
    &Keys::AlreadyBoughtTurbo, &Keys::CanPlaySound,    &Keys::CanHaptic,      &Keys::CurrentCarInUse,
    &Keys::CarToShowInStart, &Keys::ActivatedCar,      &Keys::CurrentSteerInUse, &Keys::WatchedAdds,
    &Keys::CarsPurchased,    &Keys::RateKM,
};
const Keys::FloatKey* const kPlainFloatKeys[] = {&Keys::Coins, &Keys::RewardProgression, &Keys::ProgressImage};

bool IsPlainKey(std::string_view name) {
    for (const Keys::IntKey* key : kPlainIntKeys) {
        if (key->name == name) return true;
    }
    for (const Keys::FloatKey* key : kPlainFloatKeys) {
        if (key->name == name) return true;
    }
    return Keys::DateLastVipReward.name == name;
}

}  // namespace

std::string VehicleNameProblem(std::string_view name, const std::vector<std::string>& others) {
    if (name.empty()) return "the name is empty";
    if (!std::all_of(name.begin(), name.end(), IsLetter)) return "the name may hold letters only";
    // Case counts: "Wheelie" is refused, "wheelie" passes.
    if (name.starts_with("Wheel") || name.starts_with("Spoiler")) return "the name may not start with Wheel or Spoiler";
    if (name.find("Selected") != std::string_view::npos) return "the name may not contain Selected";
    if (IsPlainKey(name)) return "the name is one of the game's own keys";
    // An exact match, so a vehicle's own name must be left out of `others` when it is checked
    // again.
    if (std::find(others.begin(), others.end(), name) != others.end()) return "another vehicle has this name";
    return {};
}

}  // namespace td
