#pragma once
// The analytics facade: game code never builds an analytics event itself; it calls one of these
// methods, which turn into a level-progression event (status, the current level id as decimal
// text, sub-level "", score -1) or a design event (id, custom fields, value 0).
//
// The two calls other components make to the analytics service directly (the cohort event of the
// remote configuration and the "installation_id" user property of the push token) are here too,
// as static helpers, so the whole vocabulary of the game's analytics is in one place:
//
//   progression start     OnPlayAnalytics, OnSkipLevelAnalytics
//   progression complete  LevelCompleteAnalytics, SkipLevelCompleteAnalytics
//   progression fail      LevelFailedAnalytics
//   design "VehicleUnlock"      {"name": vehicle}
//   design "VehicleMetaUnlock"  {"name": vehicle + "_" + "Color" | "Wheel" | "Spoiler"}
//   event "Cohort"              {"name": cohort}            (SendCohort)
//   user property "installation_id" = push token            (SetInstallationId)
//
// Reach it through AnalyticsController::instance (the last one created; not kept across loads).
#include <memory>
#include <string>
#include <string_view>

#include "platform/engine.h"

namespace td {

struct SOVarFloat;
struct SOBrunexExtraSettings;

namespace AnalyticsNames {
inline constexpr std::string_view VehicleUnlock = "VehicleUnlock";
inline constexpr std::string_view VehicleMetaUnlock = "VehicleMetaUnlock";
inline constexpr std::string_view Cohort = "Cohort";
inline constexpr std::string_view CohortParameter = "name";
inline constexpr std::string_view VehicleParameter = "name";
inline constexpr std::string_view InstallationId = "installation_id";
inline constexpr std::string_view SubLevel = "";
inline constexpr int Score = -1;
inline constexpr float DesignValue = 0.f;
}  // namespace AnalyticsNames

class AnalyticsController : public Behaviour {
public:
    static inline Ref<AnalyticsController> instance;

    // Set in the scene; held, never read.
    std::shared_ptr<SOVarFloat> _soLevelProgression;
    std::shared_ptr<SOBrunexExtraSettings> _extraSettings;

    void Awake() override;

    void OnPlayAnalytics();
    void LevelCompleteAnalytics();
    void LevelFailedAnalytics();
    void SkipLevelCompleteAnalytics();
    void OnSkipLevelAnalytics();
    void OnVehicleUnlock(const std::string& name);
    void OnVehicleMetaUnlock(const std::string& name);
    void OnRestartAnalytics();

    // The level text of the progression events: LevelManager::instance's currentLevelId in
    // decimal, "0" when no level manager exists.
    static std::string CurrentLevelText();

    // The direct calls of the remote configuration and of the push token.
    static void SendCohort(const std::string& cohort);
    static void SetInstallationId(const std::string& token);
};

}  // namespace td
