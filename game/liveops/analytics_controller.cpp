/*
 * Turns the game's calls into analytics events. The level methods differ only in the status they
 * hand to one shared helper, which adds the current level, and the vehicle methods share another
 * that wraps the name in a JSON object. The cohort and installation id helpers are static and go
 * straight to the service, so they work without an instance.
 */
#include "game/liveops/analytics_controller.h"

#include <string>

#include "game/flow/level_manager.h"
#include "platform/json.h"
#include "platform/log.h"
#include "platform/services.h"

namespace td {
namespace {

void Progression(ProgressionStatus status) {
    // The level is read at the moment of sending, so a caller must report before currentLevelId
    // moves on to another level.
    Services::Analytics().LogProgressionEvent(status, AnalyticsController::CurrentLevelText(),
                                              AnalyticsNames::SubLevel, AnalyticsNames::Score);
}

void Design(std::string_view eventId, const std::string& name) {
    const Json fields = Json::MakeObject({{std::string(AnalyticsNames::VehicleParameter), Json(name)}});
    Services::Analytics().LogDesignEvent(eventId, fields, AnalyticsNames::DesignValue);
}

}  // namespace

void AnalyticsController::Awake() {
    // A newer controller replaces the earlier one here; there is no check for an existing
    // instance.
    instance = this;
}

void AnalyticsController::OnPlayAnalytics() {
    Progression(ProgressionStatus::Start);
}
void AnalyticsController::LevelCompleteAnalytics() {
    Progression(ProgressionStatus::Complete);
}
void AnalyticsController::LevelFailedAnalytics() {
    Progression(ProgressionStatus::Fail);
}
void AnalyticsController::SkipLevelCompleteAnalytics() {
    // A skipped level sends the same Complete status as a finished one, so the two cannot be told
    // apart by this event.
    Progression(ProgressionStatus::Complete);
}
void AnalyticsController::OnSkipLevelAnalytics() {
    Progression(ProgressionStatus::Start);
}

void AnalyticsController::OnVehicleUnlock(const std::string& name) {
    Design(AnalyticsNames::VehicleUnlock, name);
}
void AnalyticsController::OnVehicleMetaUnlock(const std::string& name) {
    Design(AnalyticsNames::VehicleMetaUnlock, name);
}

void AnalyticsController::OnRestartAnalytics() {}

std::string AnalyticsController::CurrentLevelText() {
    LevelManager* levelManager = LevelManager::instance.get();
    if (!levelManager) {
        // Fallback: the level manager's own starting value, so the event is still sent.
        Log::Info("AnalyticsController: no level manager; reporting level 0");
        return "0";
    }
    return std::to_string(levelManager->currentLevelId);
}

void AnalyticsController::SendCohort(const std::string& cohort) {
    Services::Analytics().LogEvent(
        AnalyticsNames::Cohort,
        Json::MakeObject({{std::string(AnalyticsNames::CohortParameter), Json(cohort)}}));
}

void AnalyticsController::SetInstallationId(const std::string& token) {
    Services::Analytics().SetUserProperty(AnalyticsNames::InstallationId, token);
}

}  // namespace td
