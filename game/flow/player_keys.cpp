/*
 * Connects typed keys to the player's store and builds the names of the per-item keys. A naming
 * function joins its pieces, Flag wraps the text as an integer key, and Get or Set then passes
 * that key to the PlayerPrefs call for its value type. Nothing is cached here, so each access goes
 * to the store again.
 */
#include "game/flow/player_keys.h"

#include "platform/prefs.h"

namespace td::Keys {

// Get and Set have no general body, so a Key of a further value type needs its own pair here,
// declared in the header as well.
template <>
int32_t Key<int32_t>::Get() const {
    return PlayerPrefs::GetInt(name, defaultValue);
}
template <>
void Key<int32_t>::Set(const int32_t& value) const {
    PlayerPrefs::SetInt(name, value);
}
template <>
float Key<float>::Get() const {
    return PlayerPrefs::GetFloat(name, defaultValue);
}
template <>
void Key<float>::Set(const float& value) const {
    PlayerPrefs::SetFloat(name, value);
}
template <>
std::string Key<std::string>::Get() const {
    return PlayerPrefs::GetString(name, defaultValue);
}
template <>
void Key<std::string>::Set(const std::string& value) const {
    PlayerPrefs::SetString(name, value);
}

template <class T>
bool Key<T>::Has() const {
    return PlayerPrefs::HasKey(name);
}
template <class T>
void Key<T>::Delete() const {
    PlayerPrefs::DeleteKey(name);
}

// These must follow the bodies of Has and Delete, because an explicit instantiation emits only
// members already defined at that point; the header's extern lines make other files link to them.
template struct Key<int32_t>;
template struct Key<float>;
template struct Key<std::string>;

std::string Number(int32_t value) {
    return std::to_string(value);
}

namespace {
// The default of 0 also serves counters and selections: a missing entry reads as not owned, no
// videos watched or option 0.
IntKey Flag(std::string name) {
    return IntKey{std::move(name), 0};
}
}  // namespace

IntKey CarClaimed(int32_t index) {
    return Flag("CarClaimed" + Number(index));
}

IntKey CarOwned(int32_t id) {
    return Flag("Car" + Number(id));
}
IntKey CarVideosWatched(int32_t id) {
    return Flag("carVideos_Watched" + Number(id));
}
IntKey ColorInUse(int32_t car) {
    return Flag("currentColor_InUse" + Number(car));
}
IntKey WheelInUse(int32_t car) {
    return Flag("currentWheel_InUse" + Number(car));
}
IntKey SpoilerInUse(int32_t car) {
    return Flag("currentSpoiler_InUse" + Number(car));
}
// The word between the numbers keeps them apart: car 1 with id 12 gives "1Color12", car 11 with id
// 2 gives "11Color2".
IntKey ColorOwned(int32_t car, int32_t id) {
    return Flag(Number(car) + "Color" + Number(id));
}
IntKey WheelOwned(int32_t car, int32_t id) {
    return Flag(Number(car) + "Wheel" + Number(id));
}
IntKey SpoilerOwned(int32_t car, int32_t id) {
    return Flag(Number(car) + "Spoiler" + Number(id));
}
IntKey SteerOwned(int32_t id) {
    return Flag("Steer" + Number(id));
}
IntKey SteerVideosWatched(int32_t id) {
    return Flag("steerVideos_Watched" + Number(id));
}

IntKey VehicleOwned(std::string_view name) {
    return Flag(std::string(name));
}
IntKey VehicleSelectedColorId(std::string_view name) {
    return Flag(std::string(name) + "SelectedColorId");
}
IntKey VehicleSelectedWheelId(std::string_view name) {
    return Flag(std::string(name) + "SelectedWheelId");
}
IntKey VehicleSelectedSpoilerId(std::string_view name) {
    return Flag(std::string(name) + "SelectedSpoilerId");
}
IntKey VehicleColorUnlocked(std::string_view name, int32_t i) {
    return Flag("Unlocked" + std::string(name) + Number(i));
}
IntKey VehicleWheelUnlocked(std::string_view name, int32_t i) {
    return Flag("UnlockedWheel" + std::string(name) + Number(i));
}
IntKey VehicleSpoilerUnlocked(std::string_view name, int32_t i) {
    return Flag("UnlockedSpoiler" + std::string(name) + Number(i));
}

}  // namespace td::Keys
