#include "game/flow/level_manager.h"

#include <algorithm>

#include "game/flow/player_keys.h"
#include "game/liveops/example_remote_config_abtests.h"
#include "game/liveops/remote_config_controller.h"
#include "game/ui/ui_manager.h"
#include "platform/log.h"
#include "platform/prefs.h"

namespace td {

void LevelManager::Awake() {
    LevelManager* registered = instance;
    if (registered && registered->keptForLevelScene_ && registered != this) {
        // The manager kept alive for the previous level: this hub load's manager takes over.
        Destroy(registered->gameObject());
        registered = nullptr;
    }
    if (!registered) instance = this;
    remoteConfig = GetComponent<RemoteConfigController>();
}

void LevelManager::Start() {
    OnABTestingManagerInit();
}

void LevelManager::OnABTestingManagerInit() {
    GetLevelSequence();
    if (UiManager* ui = UiManager::instance) ui->PlayButtonMethod();
}

void LevelManager::GetLevelSequence() {
    if (maxLevels <= 0) {
        Log::Error("LevelManager: maxLevels is ", maxLevels,
                   "; the sequence is left as it is and level 1 is played");
        return;
    }
    for (int32_t& id : levelSequence) {
        if (id > maxLevels) id %= maxLevels;
    }
    // Fallback for entries that name no level: position p plays id p + 1, its place in the plain
    // order 1..maxLevels. Missing positions are filled the same way.
    for (size_t p = 0; p < levelSequence.size() && p < static_cast<size_t>(maxLevels); ++p) {
        int32_t& id = levelSequence[p];
        if (id < 1 || id > maxLevels) {
            Log::Error("LevelManager: levelSequence entry ", p, " is ", id, ", which names no level 1..",
                       maxLevels, "; position ", p, " plays level ", p + 1);
            id = static_cast<int32_t>(p) + 1;
        }
    }
    if (levelSequence.size() < static_cast<size_t>(maxLevels)) {
        Log::Error("LevelManager: levelSequence holds ", levelSequence.size(), " entries for ", maxLevels,
                   " positions; positions ", levelSequence.size(), " to ", maxLevels - 1,
                   " play the level of the same number + 1");
        for (size_t p = levelSequence.size(); p < static_cast<size_t>(maxLevels); ++p) {
            levelSequence.push_back(static_cast<int32_t>(p) + 1);
        }
    }
}

int32_t LevelManager::ComputePosition() {
    // Without a positive length every position is 0 (see EntryAt).
    level = maxLevels > 0 ? Keys::ListLevelNo.Get() % maxLevels : 0;
    return level;
}

int32_t LevelManager::EntryAt(int32_t pos) const {
    if (maxLevels <= 0) return 1;  // fallback: the first level
    int32_t index = pos;
    if (index < 0) {
        // A negative counter: the position counted from the end of the play order.
        Log::Error("LevelManager: sequence position ", pos, " is negative; position ", pos + maxLevels,
                   " is used");
        index += maxLevels;
    }
    const auto at = static_cast<size_t>(index);
    if (at >= levelSequence.size()) {
        Log::Error("LevelManager: levelSequence has no position ", index, "; level ", index + 1,
                   " is played");
        return index + 1;
    }
    const int32_t id = levelSequence[at];
    if (id < 1 || id > maxLevels) {
        Log::Error("LevelManager: levelSequence entry ", index, " is ", id, ", which names no level 1..",
                   maxLevels, "; level ", index + 1, " is played");
        return index + 1;
    }
    return id;
}

bool LevelManager::IsExcluded(int32_t id) const {
    return std::find(excludeLevels.begin(), excludeLevels.end(), id) != excludeLevels.end();
}

int LevelManager::GetSceneToLoad() {
    const auto n = static_cast<int32_t>(excludeLevels.size());
    const int32_t start = ComputePosition();
    const ExampleRemoteConfigABtests* remote = ExampleRemoteConfigABtests::_instance;
    const bool fixLevel = remote && remote->FixLevel;
    if (maxLevels > 0) {
        if (fixLevel) {
            // Steps forwards over up to N consecutive listed ids.
            for (int32_t i = 0; i < n; ++i) {
                if (IsExcluded(EntryAt(ComputePosition())))
                    Keys::ListLevelNo.Set(Keys::ListLevelNo.Get() + 1);
            }
        } else if (0 < n && n < start) {
            // Moves back by up to N steps, and stays once it stands on a listed id.
            for (int32_t i = 0; i < n; ++i) {
                if (!IsExcluded(EntryAt(ComputePosition())))
                    Keys::ListLevelNo.Set(Keys::ListLevelNo.Get() - 1);
            }
        }
    } else {
        Log::Error("LevelManager: maxLevels is ", maxLevels, "; level 1 is played");
    }
    const int32_t pos = ComputePosition();
    currentLevelId = isTest_Level ? test_LevelNo : EntryAt(pos);

    // Readers in the level scene reach the chosen level through `instance`: keep this manager
    // while the level scene replaces the hub; the next hub load's manager removes it.
    if (instance.get() == this && !keptForLevelScene_) {
        keptForLevelScene_ = true;
        if (transform()->parent()) transform()->SetParent(nullptr);
        DontDestroyOnLoad(gameObject());
    }
    return kLevelSceneIndex;
}

void LevelManager::LevelComplete() {
    // Both counters or neither: a kill between them would leave them one apart for good.
    PlayerPrefs::Transaction counters;
    Keys::MainLevelNo.Set(Keys::MainLevelNo.Get() + 1);
    Keys::ListLevelNo.Set(Keys::ListLevelNo.Get() + 1);
    if (counters.Commit()) PlayerPrefs::Save();  // progress survives a power cut too
}

int LevelManager::GetLevelNo() {
    return Keys::MainLevelNo.Get();
}

void LevelManager::SetSequence() {
    levelSequence.clear();
    for (int32_t id = 1; id <= maxLevels; ++id) levelSequence.push_back(id);
}

void LevelManager::LoadRemoteSettings() {
    if (RemoteConfigController* controller = remoteConfig) {
        controller->LoadRemoteSettings();
    } else {
        Log::Error("LevelManager: LoadRemoteSettings without a RemoteConfigController on the object");
    }
}

}  // namespace td
