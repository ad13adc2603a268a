#pragma once
// The level manager: decides which level the next play shows. It keeps two persisted counters,
// "main_levelno" (levels completed, the number shown to the player is this + 1) and
// "list_levelno" (the position in the play order, used modulo `maxLevels`), maps the position
// through `levelSequence` to a level id, optionally steps around the ids in `excludeLevels`
// (remote switch "fix_level"), and publishes the chosen id as `currentLevelId`.
//
// Reach it through LevelManager::instance. It sits in the hub scene and is created anew on every
// hub load; its start-up starts the load of the level scene. GetSceneToLoad() keeps the chosen
// manager alive while the level scene replaces the hub (it moves its object, detached from any
// parent, to the kept-across-loads scene), so `LevelManager::instance->currentLevelId` and
// LevelComplete() stay reachable for the whole level; the next hub load's manager takes its place
// and removes it. Keep the level manager on an object of its own, with no children.
//
// Bad data: a sequence entry that names no level (outside 1..maxLevels after normalisation, or a
// position the sequence does not hold) is logged and played as the plain order's id for that
// position (position p plays id p + 1); `maxLevels` <= 0 is logged and plays level 1.
#include <cstdint>
#include <vector>

#include "platform/engine.h"

namespace td {

class RemoteConfigController;

class LevelManager : public Behaviour {
public:
    static inline Ref<LevelManager> instance;

    // Test switch: play test_LevelNo instead of the sequence.
    bool isTest_Level = false;
    // Test switch read by the fail screen (skip without a video) and the garage (unlock all).
    bool isTest_UnlockAllCars = false;
    int32_t test_LevelNo = 0;
    // The level id chosen by the last GetSceneToLoad(); ids start at 1.
    int32_t currentLevelId = 0;
    // Number of positions in the play order.
    int32_t maxLevels = 22;
    // The play order (level ids, position 0 first) and the ids the "fix_level" rule treats
    // specially; both set in the scene.
    std::vector<int32_t> levelSequence;
    std::vector<int32_t> excludeLevels;
    // The last sequence position computed.
    int32_t level = 0;
    // The remote-settings companion on the same object, looked up when created.
    Ref<RemoteConfigController> remoteConfig;

    // Registers as `instance` unless a live level manager is registered (a manager kept from the
    // previous level is replaced).
    void Awake() override;
    // OnABTestingManagerInit().
    void Start() override;

    // GetLevelSequence(), then the screen manager's PlayButtonMethod() (loads the level scene).
    void OnABTestingManagerInit();
    // Normalises levelSequence: entries above maxLevels become their remainder modulo maxLevels.
    void GetLevelSequence();
    // Chooses the level, sets currentLevelId and returns 2, the build index of the level scene.
    int GetSceneToLoad();
    // "main_levelno" + 1, then "list_levelno" + 1.
    void LevelComplete();
    // "main_levelno".
    int GetLevelNo();
    // levelSequence = 1, 2, ..., maxLevels (used while authoring a scene).
    void SetSequence();
    // Forwards to remoteConfig's LoadRemoteSettings() (when there is one).
    void LoadRemoteSettings();

    static constexpr int kLevelSceneIndex = 2;

private:
    // "list_levelno" modulo maxLevels (truncated, keeps the sign); also stored in `level`.
    int32_t ComputePosition();
    // The level id at a position, guarded: a position or entry that names no level gives the
    // plain order's id for it (logged).
    int32_t EntryAt(int32_t pos) const;
    bool IsExcluded(int32_t id) const;
    bool keptForLevelScene_ = false;
};

}  // namespace td
