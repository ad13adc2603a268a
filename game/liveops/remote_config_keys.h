#pragma once
// The remote switches' key table: every key the game registers with the remote configuration
// service, its type and its registered default, in the order the defaults are handed over.
// ExampleRemoteConfigABtests is the only reader of the service; everything else reads its fields.
#include <array>
#include <cstdint>
#include <string_view>

namespace td {

namespace RemoteKeys {

inline constexpr std::string_view use_new_panel_rate = "use_new_panel_rate";
inline constexpr std::string_view use_new_loading = "use_new_loading";
inline constexpr std::string_view use_new_winscreen = "use_new_winscreen";
inline constexpr std::string_view use_new_background = "use_new_background";
inline constexpr std::string_view use_halloween = "use_halloween";
inline constexpr std::string_view index_background_loading = "index_background_loading";
inline constexpr std::string_view index_background_winscreen = "index_background_winscreen";
inline constexpr std::string_view use_new_shop = "use_new_shop";
inline constexpr std::string_view fix_level = "fix_level";
inline constexpr std::string_view UseForceUpdate = "UseForceUpdate";
inline constexpr std::string_view use_car_fill_reward = "use_car_fill_reward";
inline constexpr std::string_view user_cohort = "user_cohort";
inline constexpr std::string_view NewVersion = "NewVersion";
inline constexpr std::string_view qa_ids = "qa_ids";
inline constexpr std::string_view app_version = "app_version";
inline constexpr std::string_view use_force_update = "use_force_update";
inline constexpr std::string_view use_force_internet = "use_force_internet";
// Read after activation but registered without a default: reads false unless the server sends it.
inline constexpr std::string_view test_build = "test_build";

}  // namespace RemoteKeys

enum class RemoteValueType { Boolean, Integer, Text };

// One registered default. `boolValue` serves booleans, `intValue` integers, `textValue` texts.
struct RemoteDefault {
    std::string_view key;
    RemoteValueType type;
    bool boolValue = false;
    std::int32_t intValue = 0;
    std::string_view textValue = {};
};

// The defaults table, in registration order ("test_build" has none).
inline constexpr std::array<RemoteDefault, 17> RemoteDefaults{{
    {RemoteKeys::use_new_panel_rate, RemoteValueType::Boolean, false},
    {RemoteKeys::use_new_loading, RemoteValueType::Boolean, false},
    {RemoteKeys::use_new_winscreen, RemoteValueType::Boolean, false},
    {RemoteKeys::use_new_background, RemoteValueType::Boolean, false},
    {RemoteKeys::use_halloween, RemoteValueType::Boolean, false},
    {RemoteKeys::index_background_loading, RemoteValueType::Integer, false, 0},
    {RemoteKeys::index_background_winscreen, RemoteValueType::Integer, false, 0},
    {RemoteKeys::use_new_shop, RemoteValueType::Boolean, false},
    {RemoteKeys::fix_level, RemoteValueType::Boolean, false},
    {RemoteKeys::UseForceUpdate, RemoteValueType::Boolean, false},
    {RemoteKeys::use_car_fill_reward, RemoteValueType::Boolean, false},
    {RemoteKeys::user_cohort, RemoteValueType::Text, false, 0, "non_configured"},
    {RemoteKeys::NewVersion, RemoteValueType::Text, false, 0, "23.03.21"},
    {RemoteKeys::qa_ids, RemoteValueType::Text, false, 0, ""},
    {RemoteKeys::app_version, RemoteValueType::Text, false, 0, ""},
    {RemoteKeys::use_force_update, RemoteValueType::Boolean, false},
    {RemoteKeys::use_force_internet, RemoteValueType::Boolean, true},
}};

}  // namespace td
