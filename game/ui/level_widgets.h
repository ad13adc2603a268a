#pragma once
// The in-level widgets that follow the level's state by themselves:
// - LevelBanner: "LEVEL N" (and "BONUS LEVEL" on bonus levels) drops in at the first touch and
//   leaves after a moment (once per level scene, also after RESTART);
// - LevelProgressBar: the car's way to the finish, shown while the level runs;
// - HandHint: a hand on the steering pad sliding left and right while the level waits for its
//   first touch.
#include "platform/engine.h"
#include "platform/ui.h"

namespace td {

// Whether this scene's level runs: the game state is Running after it was Ready in this scene.
// A level scene loaded again from a running level (RESTART, a skip) comes up while the state is
// still Running, until the scene loader resets it a moment later; that Running belongs to the
// level before.
class LevelStateWatch {
public:
    bool Runs();

private:
    bool readySeen_ = false;
};

class LevelBanner : public Behaviour {
public:
    Ref<GameObject> banner;  // the banner's panel, hidden between shows
    Ref<Text> title;
    Ref<Text> subtitle;
    float showSeconds = 1.6f;

    void Update() override;

private:
    LevelStateWatch level_;
    bool shown_ = false;
};

class LevelProgressBar : public Behaviour {
public:
    Ref<GameObject> bar;  // shown while the level runs
    Ref<Image> fill;      // a horizontal fill

    void Update() override;

private:
    LevelStateWatch level_;
};

class HandHint : public Behaviour {
public:
    Ref<GameObject> hand;  // moved sideways by its anchored position
    float reach = 140.f;   // canvas units either side
    float period = 1.6f;   // seconds for a swing there and back

    void Update() override;

private:
    float phase_ = 0.f;
};

}  // namespace td
