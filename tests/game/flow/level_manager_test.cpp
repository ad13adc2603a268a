// The level sequence: choosing the level from the counters, the "fix_level" rules, normalisation,
// bad sequences, registration and the manager kept readable while the level scene runs.
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "game/flow/player_keys.h"
#include "game/liveops/remote_config_controller.h"
#include "tests/game/flow/flow_fixture.h"
#include "tests/support/log_capture.h"
#include "tests/support/refusing_store.h"

namespace td::test {
namespace {

class LevelManagerTest : public FlowTest {};

// listBefore is the stored play position and listAfter the one left behind once excluded levels
// are dealt with. levelId is the sequence entry at listAfter modulo 22.
struct ChoiceCase {
    const char* name;
    bool fixLevel;
    std::vector<int32_t> exclude;
    int32_t listBefore;
    int32_t listAfter;
    int32_t levelId;
};

void PrintTo(const ChoiceCase& c, std::ostream* out) {
    *out << c.name;
}

class LevelChoice : public LevelManagerTest, public ::testing::WithParamInterface<ChoiceCase> {};

// With the switch on, the counter moves forward while the chosen id is listed: {3, 4} from 2
// passes ids 3 and 4 and stops at position 4, id 5. With it off, the counter moves back by up to
// as many steps as there are listed ids, provided that number is below the position, and stops
// early on a listed id: {15, 16} from 12 goes to 10, {12, 3} from 12 stops at 11, which is id 12.
TEST_P(LevelChoice, StepsTheCounterAndChoosesTheId) {
    const ChoiceCase& c = GetParam();
    BuildRemote()->FixLevel = c.fixLevel;
    LevelManager* lm = BuildLevelManager(c.exclude);
    Keys::ListLevelNo.Set(c.listBefore);
    // The result is the build index of the level scene, the same for all cases; the level itself
    // is passed on through currentLevelId.
    EXPECT_EQ(lm->GetSceneToLoad(), 2);
    EXPECT_EQ(Keys::ListLevelNo.Get(), c.listAfter);
    EXPECT_EQ(lm->currentLevelId, c.levelId);
    // The stored counter keeps growing past a round while level is its remainder: 23 gives
    // position 1 and so id 2.
    EXPECT_EQ(lm->level, c.listAfter % 22);
}

// maxLevels 22, levelSequence 1..22.
INSTANTIATE_TEST_SUITE_P(
    Sequence, LevelChoice,
    ::testing::Values(ChoiceCase{"FixOnStepsOverAListedId", true, {3}, 2, 3, 4},
                      ChoiceCase{"FixOffStepsBackOntoTheListedId", false, {10}, 10, 9, 10},
                      ChoiceCase{"NoExclusionsWrapsThePosition", false, {}, 30, 30, 9},
                      ChoiceCase{"FixOnStepsOverTwoConsecutiveIds", true, {3, 4}, 2, 4, 5},
                      ChoiceCase{"FixOnListedIdNotAheadStaysPut", true, {3, 4}, 5, 5, 6},
                      ChoiceCase{"FixOnStepsOverTheWrap", true, {22, 1}, 21, 23, 2},
                      ChoiceCase{"FixOffNNotBelowPosDoesNothing", false, {5, 6}, 2, 2, 3},
                      ChoiceCase{"FixOffStopsOnAListedId", false, {12, 3}, 12, 11, 12},
                      ChoiceCase{"FixOffMovesBackUpToNSteps", false, {15, 16}, 12, 10, 11},
                      ChoiceCase{"FreshInstallationPlaysLevelOne", false, {}, 0, 0, 1},
                      ChoiceCase{"AfterAFullRoundStartsAgain", false, {}, 22, 22, 1}),
    [](const auto& param) { return std::string(param.param.name); });

// The exclusion rule still runs, taking the counter from 2 to 3, which would choose id 4; the test
// number then replaces only the id.
TEST_F(LevelManagerTest, TestLevelOverridesTheIdButTheCountersStillMove) {
    BuildRemote()->FixLevel = true;
    LevelManager* lm = BuildLevelManager({3});
    lm->isTest_Level = true;
    lm->test_LevelNo = 7;
    Keys::ListLevelNo.Set(2);
    lm->GetSceneToLoad();
    EXPECT_EQ(Keys::ListLevelNo.Get(), 3);
    EXPECT_EQ(lm->currentLevelId, 7);
}

// Position 10 holds id 11, which is not listed, so with the switch on the counter would stay at
// 10. Ending on 9 shows that the backward rule was used.
TEST_F(LevelManagerTest, WithoutRemoteHolderFixLevelIsOff) {
    LevelManager* lm = BuildLevelManager({10});
    Keys::ListLevelNo.Set(10);
    lm->GetSceneToLoad();
    EXPECT_EQ(Keys::ListLevelNo.Get(), 9);
    EXPECT_EQ(lm->currentLevelId, 10);
}

// Choosing is repeatable: without exclusions it leaves the counter at 4, so both calls give id 5.
// Only the win moves to position 5, id 6.
TEST_F(LevelManagerTest, LostLevelReplaysTheSameIdAndAWinMovesOn) {
    LevelManager* lm = BuildLevelManager();
    Keys::ListLevelNo.Set(4);
    lm->GetSceneToLoad();
    EXPECT_EQ(lm->currentLevelId, 5);
    lm->GetSceneToLoad();  // a loss changes no counter: the retry chooses again
    EXPECT_EQ(lm->currentLevelId, 5);
    lm->LevelComplete();
    EXPECT_EQ(Keys::MainLevelNo.Get(), 1);
    EXPECT_EQ(Keys::ListLevelNo.Get(), 5);
    lm->GetSceneToLoad();
    EXPECT_EQ(lm->currentLevelId, 6);
}

// The two counters are separate writes. When the second is refused, the first must be taken back,
// or the shown number would run ahead of the play order: both read 4 again, not 5 and 4.
TEST_F(LevelManagerTest, AWonLevelMovesBothCountersOrNeither) {
    LevelManager* lm = BuildLevelManager();
    auto owned = std::make_unique<RefusingStore>();
    RefusingStore* store = owned.get();
    // Ownership moves into the preferences here, so the raw pointer taken above is the only way
    // left to steer the store. The counters are set after this because the new store starts
    // without them.
    PlayerPrefs::Install(std::move(owned));
    Keys::MainLevelNo.Set(4);
    Keys::ListLevelNo.Set(4);
    store->refusedKeys.insert(Keys::ListLevelNo.name);  // the disk fails on the second write
    LogCapture quiet;
    lm->LevelComplete();
    EXPECT_EQ(Keys::MainLevelNo.Get(), 4);
    EXPECT_EQ(Keys::ListLevelNo.Get(), 4);

    store->refusedKeys.clear();
    const int flushesBefore = store->flushes;
    lm->LevelComplete();
    EXPECT_EQ(Keys::MainLevelNo.Get(), 5);
    EXPECT_EQ(Keys::ListLevelNo.Get(), 5);
    EXPECT_GT(store->flushes, flushesBefore) << "progress is flushed to durable storage";
}

// 22 wins bring the play position to 22, whose remainder is 0, so id 1 comes up again. The level
// number comes from the other counter, which is never reduced.
TEST_F(LevelManagerTest, AfterTwentyTwoLevelsThePlayOrderStartsAgainWhileTheNumberGoesOn) {
    LevelManager* lm = BuildLevelManager();
    for (int i = 0; i < 22; ++i) lm->LevelComplete();
    lm->GetSceneToLoad();
    EXPECT_EQ(lm->currentLevelId, 1);
    EXPECT_EQ(lm->level, 0);
    EXPECT_EQ(lm->GetLevelNo(), 22);  // shown as "LEVEL 23"
}

// 23 and 45 both leave remainder 1. 22 is not above the maximum and stays as it is, although its
// own remainder would be 0. Repeated ids are allowed: the result holds 1 three times.
TEST_F(LevelManagerTest, NormalisationReplacesEntriesAboveMaxLevelsByTheirRemainder) {
    LevelManager* lm = BuildLevelManager();
    lm->levelSequence = {23, 22, 5, 45, 1, 2, 3, 4, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19};
    lm->GetLevelSequence();
    const std::vector<int32_t> expected{1, 22, 5,  1,  1,  2,  3,  4,  6,  7,  8,
                                        9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19};
    EXPECT_EQ(lm->levelSequence, expected);
}

// The remainder is taken before the check, so 44 is reported as 0. A bad entry gets its own
// position plus one, 4 at index 3 and 6 at index 5, and its neighbours are kept.
TEST_F(LevelManagerTest, EntryThatNamesNoLevelIsLoggedAndPlaysThePlainOrder) {
    LogCapture log;
    LevelManager* lm = BuildLevelManager();
    lm->levelSequence[3] = 44;  // a multiple of 22 above it: becomes 0
    lm->levelSequence[5] = -2;
    lm->GetLevelSequence();
    EXPECT_TRUE(log.ContainsError("levelSequence entry 3 is 0"));
    EXPECT_TRUE(log.ContainsError("levelSequence entry 5 is -2"));
    EXPECT_EQ(lm->levelSequence[3], 4);
    EXPECT_EQ(lm->levelSequence[5], 6);
    Keys::ListLevelNo.Set(3);
    lm->GetSceneToLoad();
    EXPECT_EQ(lm->currentLevelId, 4);
}

// The entries present are normalised and kept: 5 modulo 4 is 1, and 4 stays. Only the missing
// positions 2 and 3 are filled, with 3 and 4.
TEST_F(LevelManagerTest, ShortSequenceIsLoggedAndFilledWithThePlainOrder) {
    LogCapture log;
    LevelManager* lm = BuildLevelManager();
    lm->levelSequence = {5, 4};
    lm->maxLevels = 4;
    lm->GetLevelSequence();
    EXPECT_TRUE(log.ContainsError("levelSequence holds 2 entries for 4 positions"));
    EXPECT_EQ(lm->levelSequence, (std::vector<int32_t>{1, 4, 3, 4}));
}

// GetLevelSequence() has not run, so the list holds one entry while the counter asks for position
// 7. The choice falls back on the plain order, 7 + 1 = 8, and logs the gap.
TEST_F(LevelManagerTest, ChoosingBeforeNormalisationNeverIndexesOutOfRange) {
    LogCapture log;
    LevelManager* lm = BuildLevelManager();
    lm->levelSequence = {3};
    Keys::ListLevelNo.Set(7);
    lm->GetSceneToLoad();
    EXPECT_EQ(lm->currentLevelId, 8);
    EXPECT_TRUE(log.ContainsError("levelSequence has no position 7"));
}

// In C++ -3 % 22 is -3. The lookup counts from the end, 22 - 3 = 19, and position 19 holds id 20.
TEST_F(LevelManagerTest, NegativeCounterCountsFromTheEndOfThePlayOrder) {
    LogCapture log;
    LevelManager* lm = BuildLevelManager();
    Keys::ListLevelNo.Set(-3);
    lm->GetSceneToLoad();
    EXPECT_EQ(lm->level, -3);  // the truncated remainder keeps the sign
    EXPECT_EQ(lm->currentLevelId, 20);
    EXPECT_TRUE(log.ContainsError("sequence position -3 is negative"));
}

class NonPositiveMaxLevels : public LevelManagerTest, public ::testing::WithParamInterface<int32_t> {};

// A remainder by zero is undefined, so such a maximum has to be caught before any position is
// worked out. The counter stays at 5 and id 1 is played, even though the switch is on and 1 is
// excluded.
TEST_P(NonPositiveMaxLevels, IsLoggedAndPlaysLevelOne) {
    LogCapture log;
    BuildRemote()->FixLevel = true;
    LevelManager* lm = BuildLevelManager({1});
    lm->maxLevels = GetParam();
    Keys::ListLevelNo.Set(5);
    lm->GetLevelSequence();
    EXPECT_EQ(lm->GetSceneToLoad(), 2);
    EXPECT_EQ(lm->currentLevelId, 1);
    EXPECT_EQ(Keys::ListLevelNo.Get(), 5);
    EXPECT_TRUE(log.ContainsError("LevelManager: maxLevels is"));
}

INSTANTIATE_TEST_SUITE_P(Zero, NonPositiveMaxLevels, ::testing::Values(0, -4));

// A key holding another type reads as 0, which gives position 0 and id 1. Choosing a level must
// not write over the stored values, so both are read back in their own types.
TEST_F(LevelManagerTest, CountersOfTheWrongTypeReadAsZeroAndStayStored) {
    PlayerPrefs::SetFloat(Keys::ListLevelNo.name, 7.5f);
    PlayerPrefs::SetString(Keys::MainLevelNo.name, "seven");
    LevelManager* lm = BuildLevelManager();
    lm->GetSceneToLoad();
    EXPECT_EQ(lm->currentLevelId, 1);
    EXPECT_EQ(lm->GetLevelNo(), 0);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat(Keys::ListLevelNo.name, 0.f), 7.5f);
    EXPECT_EQ(PlayerPrefs::GetString(Keys::MainLevelNo.name), "seven");
}

// The first frame runs the start-up step, which turns 23 into 1 before the load is asked for. The
// level chosen at position 0 is therefore id 1.
TEST_F(LevelManagerTest, StartNormalisesAndAsksTheScreenManagerToLoadTheLevel) {
    int levelBuilds = 0;
    SceneManager::Register(2, "Level", [&] { ++levelBuilds; });
    BuildRoot();
    LevelManager* lm = BuildLevelManager();
    lm->levelSequence[0] = 23;
    Keys::ListLevelNo.Set(0);
    world->RunFrames(1);
    EXPECT_EQ(lm->levelSequence[0], 1);
    RunSeconds(2);  // the loading overlay waits 1 s for the remote values, then loads
    EXPECT_EQ(levelBuilds, 1);
    EXPECT_EQ(lm->currentLevelId, 1);
    // The hub's level manager stays readable while the level scene runs.
    ASSERT_EQ(LevelManager::instance.get(), lm);
    EXPECT_EQ(LevelManager::instance->currentLevelId, 1);
}

// The manager of the first hub outlives that scene so the level can read its choice: position 6,
// id 7. The next hub builds a new manager, which must take over the static instance and leave no
// old one behind. By then built[0] points to a destroyed object, so it is not used again.
TEST_F(LevelManagerTest, NextHubLoadReplacesTheKeptManager) {
    std::vector<LevelManager*> built;
    SceneManager::Register(1, "Hub", [&] {
        auto* lm = GameObject::Create("LevelManager")->AddComponent<LevelManager>();
        lm->SetSequence();
        built.push_back(lm);
    });
    SceneManager::Register(2, "Level", [] { GameObject::Create("Level"); });
    SceneManager::LoadScene(1);
    world->RunFrames(1);
    ASSERT_EQ(built.size(), 1u);
    Keys::ListLevelNo.Set(6);
    EXPECT_EQ(built[0]->GetSceneToLoad(), 2);
    SceneManager::LoadScene(2);
    world->RunFrames(2);
    ASSERT_TRUE(LevelManager::instance);
    EXPECT_EQ(LevelManager::instance->currentLevelId, 7);

    SceneManager::LoadScene(1);
    world->RunFrames(2);
    ASSERT_EQ(built.size(), 2u);
    EXPECT_EQ(LevelManager::instance.get(), built[1]);
    // Passing true includes inactive objects, so an old manager that was merely switched off would
    // be found as well.
    EXPECT_EQ(FindObjectsOfType<LevelManager>(true).size(), 1u);
}

// Choosing a level is what makes a registered manager outlast its scene; doing it on the second
// one must not push the first out.
TEST_F(LevelManagerTest, SecondManagerInTheSameSceneStaysUnregistered) {
    LevelManager* first = BuildLevelManager();
    LevelManager* second = BuildLevelManager();
    EXPECT_EQ(LevelManager::instance.get(), first);
    second->GetSceneToLoad();  // an unregistered manager is not kept
    EXPECT_EQ(LevelManager::instance.get(), first);
}

// The old list is replaced, not extended: two entries of 9 become 1, 2, 3, with the length taken
// from maxLevels.
TEST_F(LevelManagerTest, SetSequenceFillsThePlainOrder) {
    LevelManager* lm = BuildLevelManager();
    lm->levelSequence = {9, 9};
    lm->maxLevels = 3;
    lm->SetSequence();
    EXPECT_EQ(lm->levelSequence, (std::vector<int32_t>{1, 2, 3}));
}

// The companion is found through the shared object, without being assigned by the test.
TEST_F(LevelManagerTest, LoadRemoteSettingsForwardsToTheCompanionOnTheSameObject) {
    LevelManager* lm = nullptr;
    {
        BuildScope scope;
        GameObject* go = GameObject::Create("LevelManager");
        go->AddComponent<RemoteConfigController>();
        lm = go->AddComponent<LevelManager>();
    }
    ASSERT_TRUE(lm->remoteConfig);
    std::vector<std::string> lines;
    // The sink goes in after the objects are built, so the single expected line comes from the
    // forwarded call.
    Log::SetSink([&](LogLevel, std::string_view text) { lines.emplace_back(text); });
    lm->LoadRemoteSettings();
    // The sink refers to the local vector, so it is removed before the first ASSERT, which could
    // leave the test early and let a later log line write into a dead object.
    Log::SetSink(nullptr);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("LoadRemoteSettings***"), std::string::npos);
}

}  // namespace
}  // namespace td::test
