#pragma once
// The `Level` component on every level template: which surroundings the level needs and whether
// it is a bonus level. When the level starts it keeps the night environment of the level scene
// (a night level) or removes it and creates the day environment of its type from the packaged
// resources "AllEnvironments/<t>/Environment<t>".
//
// Order that matters: the gameplay controller removes the night environment's holder in the same
// frame it activates the level (the removal is deferred to the end of the frame), and the level's
// start runs before then, so a night level detaches the night environment in time and keeps it.
#include <cstdint>
#include <string>

#include "platform/engine.h"

namespace td {

enum class LevelType : int32_t {
    pillers = 0,
    water = 1,
    night = 2,
    port = 3,
    rooftop = 4,
    train = 5,
    truck = 6,
};

class Level : public Behaviour {
public:
    // Environment kind of this level (its number names the day environment resource).
    LevelType levelType = LevelType::pillers;
    // A bonus level: coins on the road, the coin counter shown, the bonus payout.
    bool isBonusLevel = false;

    // LoadEnvironment().
    void Start() override;
    // Night: the gameplay controller's night environment becomes a root object and is activated.
    // Otherwise: the night environment's holder is removed and the day environment created.
    void LoadEnvironment();

    // "AllEnvironments/" + t + "/Environment" + t.
    static std::string EnvironmentPath(int32_t type);
    // The day environment at `path` created and activated; null (logged) when there is none.
    static GameObject* CreateEnvironment(const std::string& path);
};

}  // namespace td
