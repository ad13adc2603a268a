// The analytics facade: the progression and design events with their parameters as the
// recorder keeps them, the level text read at the moment of the call, and the direct helpers.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

#include "engine/core/world.h"
#include "game/flow/level_manager.h"
#include "game/liveops/analytics_controller.h"
#include "tests/support/liveops_services.h"

namespace td {
namespace {

// The tests call the controller and then read what reached the recorder, either as typed
// progression events or as whole Json records. Comparing whole records makes an added, missing or
// retyped field fail the test. Build decides whether a LevelManager exists and which level it
// reports, since the controller takes its level text from there. The static helpers are tested
// with no controller at all.
class Analytics : public ::testing::Test {
protected:
    test::LiveopsServices services;
    World world;
    Ref<AnalyticsController> controller;
    Ref<LevelManager> levels;

    // Without a level manager, levelId is ignored and `levels` stays empty, so such tests must not
    // use it.
    void Build(bool withLevelManager, int levelId) {
        BuildScope scope;
        controller = GameObject::Create("Analytics")->AddComponent<AnalyticsController>();
        if (withLevelManager) {
            LevelManager* manager = GameObject::Create("Levels")->AddComponent<LevelManager>();
            manager->SetEnabled(false);  // registered; its start-up (which loads a level) does not run
            manager->currentLevelId = levelId;
            levels = manager;
        }
    }
};

// Holds a pointer to a member function, so one test body can run every event method that takes no
// arguments.
struct ProgressionCase {
    const char* label;
    void (AnalyticsController::*call)();
    ProgressionStatus status;
};

// Shows the label in failure output, where GoogleTest would otherwise print the bytes of the
// struct.
void PrintTo(const ProgressionCase& c, std::ostream* out) {
    *out << c.label;
}

class AnalyticsProgression : public Analytics, public ::testing::WithParamInterface<ProgressionCase> {};

TEST_P(AnalyticsProgression, SendsTheStatusTheCurrentLevelAnEmptySubLevelAndScoreMinusOne) {
    // The number 12 has to come out as the text "12", while the score stays a number.
    Build(true, 12);
    (controller.get()->*GetParam().call)();
    const auto& records = services.analytics->Records();
    ASSERT_EQ(records.size(), 1u);
    const Json expected = Json::MakeObject({{"type", "progression"},
                                            {"status", std::string(ProgressionStatusName(GetParam().status))},
                                            {"level", "12"},
                                            {"sub_level", ""},
                                            {"score", -1}});
    EXPECT_EQ(records[0], expected) << records[0].Dump();
}

// Several methods share a status: completing and skipping both send Complete, while playing and
// OnSkipLevel both send Start. The labels therefore name the methods, and they must stay unique
// because they become test names.
INSTANTIATE_TEST_SUITE_P(
    Events, AnalyticsProgression,
    ::testing::Values(
        ProgressionCase{"OnPlay", &AnalyticsController::OnPlayAnalytics, ProgressionStatus::Start},
        ProgressionCase{"LevelComplete", &AnalyticsController::LevelCompleteAnalytics,
                        ProgressionStatus::Complete},
        ProgressionCase{"LevelFailed", &AnalyticsController::LevelFailedAnalytics, ProgressionStatus::Fail},
        ProgressionCase{"SkipLevelComplete", &AnalyticsController::SkipLevelCompleteAnalytics,
                        ProgressionStatus::Complete},
        ProgressionCase{"OnSkipLevel", &AnalyticsController::OnSkipLevelAnalytics, ProgressionStatus::Start}),
    [](const ::testing::TestParamInfo<ProgressionCase>& param) { return std::string(param.param.label); });

TEST_F(Analytics, TheLevelIsReadAtTheMomentOfTheCall) {
    Build(true, 0);
    controller->OnPlayAnalytics();
    // Changed between two calls on the same controller. The events read "0" and then "5", so a
    // level cached at start-up would fail here.
    levels->currentLevelId = 5;
    controller->LevelCompleteAnalytics();
    const auto& events = services.analytics->ProgressionEvents();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].level, "0");
    EXPECT_EQ(events[0].subLevel, "");
    EXPECT_EQ(events[0].score, -1);
    EXPECT_EQ(events[1].level, "5");
}

// The result is the same text that a manager on level 0 gives, so the event alone does not tell
// the two cases apart.
TEST_F(Analytics, WithoutALevelManagerTheLevelIsZero) {
    Build(false, 0);
    controller->LevelFailedAnalytics();
    ASSERT_EQ(services.analytics->ProgressionEvents().size(), 1u);
    EXPECT_EQ(services.analytics->ProgressionEvents()[0].level, "0");
}

// The unlocked item's name travels inside the nested fields object, not in the event id, and the
// value is sent as 0.
TEST_F(Analytics, VehicleUnlocksAreDesignEventsWithTheNameField) {
    Build(true, 1);
    controller->OnVehicleUnlock("Car2");
    controller->OnVehicleMetaUnlock("Car2_Wheel");
    const auto& records = services.analytics->Records();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0], Json::MakeObject({{"type", "design"},
                                            {"event_id", "VehicleUnlock"},
                                            {"fields", Json::MakeObject({{"name", "Car2"}})},
                                            {"value", 0}}))
        << records[0].Dump();
    EXPECT_EQ(records[1], Json::MakeObject({{"type", "design"},
                                            {"event_id", "VehicleMetaUnlock"},
                                            {"fields", Json::MakeObject({{"name", "Car2_Wheel"}})},
                                            {"value", 0}}))
        << records[1].Dump();
}

TEST_F(Analytics, RestartSendsNothing) {
    Build(true, 1);
    controller->OnRestartAnalytics();
    // Records holds every kind of entry, so this rules out design and plain events as well as
    // progression ones.
    EXPECT_TRUE(services.analytics->Records().empty());
}

TEST_F(Analytics, TheDirectCallsSendTheCohortEventAndTheInstallationId) {
    // These calls are static, so Build is not needed and no controller exists in this test.
    AnalyticsController::SendCohort("groupB");
    AnalyticsController::SetInstallationId("token-1");
    // An empty id is still sent: it adds a third record and a second history entry, and it
    // replaces "token-1" as the current value.
    AnalyticsController::SetInstallationId("");
    const auto& records = services.analytics->Records();
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0], Json::MakeObject({{"type", "event"},
                                            {"name", "Cohort"},
                                            {"params", Json::MakeObject({{"name", "groupB"}})}}))
        << records[0].Dump();
    EXPECT_EQ(services.analytics->UserPropertyHistory().size(), 2u);
    // The optional tells a property set to an empty text from one that was never set, which would
    // be nullopt.
    EXPECT_EQ(services.analytics->UserProperty("installation_id"), std::optional<std::string>(""));
}

TEST_F(Analytics, TheLastControllerCreatedIsTheInstanceAndItDoesNotSurviveALoad) {
    SceneManager::Register(1, "hub", [] {});
    Build(false, 0);
    // Created while the first controller is still alive. The newcomer takes over the instance,
    // whereas a second S_Ads removes itself.
    AnalyticsController* second = GameObject::Create("Analytics2")->AddComponent<AnalyticsController>();
    EXPECT_EQ(AnalyticsController::instance.get(), second);
    SceneManager::LoadScene(1);
    world.RunFrames(1);
    // Both controllers belonged to the old scene, so the first one does not step back in. Callers
    // must expect an empty instance after a load until a new controller is created.
    EXPECT_FALSE(AnalyticsController::instance);
}

}  // namespace
}  // namespace td
