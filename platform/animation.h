#pragma once
// Animation: clips played by an Animator (a state machine driven by state names, triggers and
// parameters) or by the simpler Animation component (clips played by name), and particle effects.
//
// Clips are shared, immutable assets (std::shared_ptr<const AnimationClip>). A clip has a length,
// a loop flag, tracks that set properties of the object or of a child (by path) as it plays, and
// events at times.
//
// Animation events: each event names a function. The player (Animator or Animation) looks the
// name up in its `events` table, which scene builders fill with bindings to behaviours, usually
// on the same object:
//     animator->events.Bind(textEvents, "Destroy", &TextAnimationEvents::Destroy);
//     animator->events.Bind(menu, "HideUI",
//                           [](Menu& m, const AnimationEvent& e) { m.HideUI(e.intParameter != 0); });
// Bindings to objects are copied by Instantiate with their targets remapped into the copy, like a
// button's click list; Listen() adds a runtime function that copies drop. An event whose name has
// no binding is logged once per player.
//
// Rules:
// - Players advance in the animate step (after Update, sequences and tweens), in scaled time unless
//   `unscaledTime` is set; the time scale of 0 freezes them.
// - An event fires once each time the play head passes its time: on entering a state an event at
//   time 0 fires on the first step; a looping clip fires its events again on every pass, also
//   several passes in one long frame; a non-looping clip fires an event at its very end once.
// - An event handler may Play, SetTrigger, disable, deactivate or destroy; the player stops its
//   step at once when its state was changed or it can no longer play.
// - Animator: enabling it (again) starts the default state with parameters at their defaults,
//   unless keepStateOnDisable. The fresh start is prepared when it is disabled, so a Play or
//   SetTrigger made while its object is inactive applies when it is enabled again. Each step takes
//   the first transition whose conditions hold (a trigger is consumed by the transition that uses
//   it, otherwise it stays set), advances the state, follows `exitTo` when a non-looping state has
//   finished (the rest of the step goes to the next state), and looks at the transitions once more
//   (an exit-time transition is taken in the step that reaches its time). Transitions are instant
//   (no blending); one without conditions and without exit time is ignored.
// - Animation: Play on an object that is not active, or a disabled component, plays nothing and
//   returns false; disabling stops the clip.
// - ParticleSystem: playOnAwake plays on every enable; disabling stops and clears it. A non-looping
//   system stops emitting after `duration`, and stops playing once its last particle has died
//   (then its stopAction runs).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/engine.h"
#include "platform/events.h"
#include "platform/math.h"
#include "platform/tween.h"

namespace td {

// ---------------------------------------------------------------------------------------------
// Clips

struct AnimationEvent {
    float time = 0;
    std::string functionName;
    float floatParameter = 0;
    int intParameter = 0;
    std::string stringParameter;
};

enum class AnimatedProperty {
    LocalPosition,
    LocalScale,
    LocalEulerAngles,
    AnchoredPosition,
    SizeDelta,
    Active,
    Custom
};

struct AnimationKey {
    float time = 0;
    Vector4 value;
    EaseType ease = EaseType::Linear;  // the shape of the way to the next key
};

// Sets one property of the object at `path` (relative to the player's object; empty: the object
// itself) from keys; between keys the value follows the earlier key's ease. Active switches at
// the keys (no blending): on while the last key reached has value.x >= 0.5. Custom: `apply`
// receives the object and the sampled value.
struct AnimationTrack {
    std::string path;
    AnimatedProperty property = AnimatedProperty::LocalScale;
    std::vector<AnimationKey> keys;  // in time order
    std::function<void(GameObject&, Vector4)> apply;

    Vector4 Sample(float time) const;      // blended between keys
    Vector4 SampleStep(float time) const;  // the last key at or before `time`
};

class AnimationClip {
public:
    std::string name;
    float length = 1.f;  // seconds
    bool loop = false;
    std::vector<AnimationEvent> events;  // in time order (AddEvent keeps them so)
    std::vector<AnimationTrack> tracks;

    static std::shared_ptr<AnimationClip> Create(std::string name, float length, bool loop = false);
    AnimationClip& AddEvent(float time, std::string functionName);
    AnimationClip& AddEvent(AnimationEvent event);
    AnimationTrack& AddTrack(AnimatedProperty property, std::string path = {});
    // Sets every track at `time` on the object `root`.
    void SampleAt(GameObject& root, float time) const;
};

using ClipRef = std::shared_ptr<const AnimationClip>;

// The name -> function table of a player's events (see the rules at the top).
class AnimationEventTable {
public:
    AnimationEventTable() = default;
    AnimationEventTable(const AnimationEventTable& o) : bound_(o.bound_) {}
    AnimationEventTable& operator=(const AnimationEventTable& o) {
        bound_ = o.bound_;
        listeners_.clear();
        return *this;
    }

    template <class T>
    void Bind(T* target, std::string functionName, void (T::*method)()) {
        bound_.AddPersistent<T>(target, std::move(functionName),
                                [method](T& t, const AnimationEvent&) { (t.*method)(); });
    }
    template <class T>
    void Bind(T* target, std::string functionName, void (T::*method)(const AnimationEvent&)) {
        bound_.Bind(target, std::move(functionName), method);
    }
    template <class T>
    void Bind(T* target, std::string functionName,
              std::type_identity_t<std::function<void(T&, const AnimationEvent&)>> call) {
        bound_.AddPersistent<T>(target, std::move(functionName), std::move(call));
    }
    void Listen(std::string functionName, std::function<void(const AnimationEvent&)> fn) {
        listeners_.push_back({std::move(functionName), std::move(fn)});
    }
    void Clear() {
        bound_.ClearPersistent();
        listeners_.clear();
    }
    // Calls every binding and listener of the event's name; false when there is none.
    bool Dispatch(const AnimationEvent& event) const;

private:
    CallbackList<const AnimationEvent&> bound_;
    struct Listener {
        std::string name;
        std::function<void(const AnimationEvent&)> fn;
    };
    std::vector<Listener> listeners_;
};

namespace detail {
// A clip's play head: time, the events already passed, the finish. Shared by the players.
class ClipCursor {
public:
    ClipRef clip;
    double time = 0;     // seconds into the clip, within 0..length
    int64_t passes = 0;  // completed loops
    bool finished = false;

    void Reset(ClipRef c, double at = 0);
    double normalizedTime() const;
    // Moves the head by `seconds` and calls `fire` for each event passed, in order. `fire` returns
    // false to stop (the player changed state or died). Returns the seconds left over past the
    // end of a non-looping clip (0 otherwise, or when stopped).
    double Advance(double seconds, const std::function<bool(const AnimationEvent&)>& fire);

private:
    bool atStart_ = true;  // events at the head's time have not fired yet
};

// Copyable holder of per-copy runtime state: copies start fresh.
template <class T>
struct Fresh {
    Fresh() = default;
    Fresh(const Fresh&) {}
    Fresh& operator=(const Fresh&) { return *this; }
    T value{};
};
}  // namespace detail

// ---------------------------------------------------------------------------------------------
// Animator

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Trigger;
    float defaultValue = 0;  // floats, ints (rounded) and bools (non-zero)
};

enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

// If: a bool is true or a trigger is set; IfNot: a bool is false; the others compare a float or
// int with the threshold.
struct AnimatorCondition {
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    std::string parameter;
    float threshold = 0;
};

struct AnimatorTransition {
    std::string from;  // empty: from any state (never to the state it is in)
    std::string to;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1.f;  // normalized time of the source state from which it may be taken

    AnimatorTransition& When(std::string parameter, AnimatorConditionMode mode = AnimatorConditionMode::If,
                             float threshold = 0);
    AnimatorTransition& AfterExitTime(float normalized = 1.f);
};

struct AnimatorState {
    std::string name;
    ClipRef clip;  // null: an empty state that stays at time 0
    float speed = 1.f;
    std::string exitTo;  // a state to go to when this (non-looping) clip has finished
};

class AnimatorController {
public:
    std::string name;
    std::string defaultState;  // the first state added, unless set
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;
    std::vector<AnimatorParameter> parameters;

    static std::shared_ptr<AnimatorController> Create(std::string name = {});
    AnimatorState& AddState(std::string stateName, ClipRef clip, std::string exitTo = {});
    AnimatorController& AddParameter(std::string parameterName, AnimatorParameterType type,
                                     float defaultValue = 0);
    AnimatorTransition& AddTransition(std::string from, std::string to);
    // A transition taken when `trigger` is set (declares the trigger when needed).
    AnimatorTransition& AddTriggerTransition(std::string from, std::string to, std::string trigger);
    AnimatorTransition& AddAnyStateTransition(std::string to, std::string trigger);

    int FindState(const std::string& stateName) const;      // -1 when absent
    int FindParameter(const std::string& parameter) const;  // -1 when absent
};

class Animator : public Behaviour {
public:
    std::shared_ptr<const AnimatorController> controller;
    float speed = 1.f;
    bool unscaledTime = false;
    bool keepStateOnDisable = false;
    AnimationEventTable events;

    void OnEnable() override;
    void OnDisable() override;

    // Switches to the state at once, at `normalizedTime` of its clip (a restart when it is the
    // current state). An unknown name is logged and changes nothing.
    void Play(const std::string& stateName, float normalizedTime = 0.f);
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    void SetBool(const std::string& name, bool value);
    void SetFloat(const std::string& name, float value);
    void SetInteger(const std::string& name, int value);
    bool GetBool(const std::string& name) const;
    float GetFloat(const std::string& name) const;
    int GetInteger(const std::string& name) const;
    // Back to the default state with every parameter at its default.
    void Rebind();

    std::string GetCurrentStateName() const;
    bool IsInState(const std::string& stateName) const;
    // Seconds into the state, and the fraction of its clip (past 1 after loops: 2.5 = third pass).
    float stateTime() const;
    float normalizedTime() const;
    // In a state whose clip loops or has not finished.
    bool IsPlaying() const;

    // The animate step (engine use).
    void Step(float seconds);

private:
    struct Runtime {
        bool registered = false;
        int state = -1;
        detail::ClipCursor cursor;
        std::vector<float> values;  // per controller parameter
        uint64_t generation = 0;    // bumped on every state change
        bool initialised = false;
        std::vector<std::string> missingEvents;
    };
    void Enter(int state, float normalizedTime);
    bool TryTransition();
    void Ready();
    void Dispatch(const AnimationEvent& e);
    void StepState(double seconds);
    int Param(const std::string& name, AnimatorParameterType type, const char* call) const;
    detail::Fresh<Runtime> rt_;
};

// ---------------------------------------------------------------------------------------------
// Animation (clips by name)

class Animation : public Behaviour {
public:
    std::vector<ClipRef> clips;
    ClipRef clip;  // the default clip; the first of `clips` when not set
    bool playAutomatically = true;
    bool unscaledTime = false;
    AnimationEventTable events;

    void OnEnable() override;
    void OnDisable() override;

    bool Play();
    // Plays the clip by name from its start; false (logged) for an unknown name.
    bool Play(const std::string& clipName);
    void Stop();
    void Stop(const std::string& clipName);
    bool isPlaying() const;
    bool IsPlaying(const std::string& clipName) const;
    ClipRef GetClip(const std::string& clipName) const;
    float time() const;

    void Step(float seconds);

private:
    struct Runtime {
        bool registered = false;
        detail::ClipCursor cursor;
        bool playing = false;
        uint64_t generation = 0;
        std::vector<std::string> missingEvents;
    };
    void Dispatch(const AnimationEvent& e);
    detail::Fresh<Runtime> rt_;
};

// ---------------------------------------------------------------------------------------------
// Particles

struct Particle {
    Vector3 position;
    Vector3 velocity;
    float age = 0;
    float lifetime = 1;
    float size = 1;
    Color color;
    float angle = 0;  // degrees about the view axis (paper particles)
    float spin = 0;   // degrees per second
};

// How a particle is drawn: a soft round spot, or a flat scrap of paper (a rectangle that turns
// and tumbles, its width `paperAspect` times its height) for confetti.
enum class ParticleLook { Spot, Paper };

struct ParticleBurst {
    float time = 0;  // seconds into each cycle
    int count = 10;
};

enum class ParticleStopAction { None, Disable, Destroy };

class ParticleSystem : public Behaviour {
public:
    float duration = 5.f;  // one emission cycle
    bool loop = true;
    bool playOnAwake = true;
    bool unscaledTime = false;
    float startDelay = 0.f;
    float startLifetime = 5.f;
    float startSpeed = 5.f;
    float startSize = 1.f;
    Color startColor = Color::white();
    // When not empty, each particle takes one of these instead of startColor, at random.
    std::vector<Color> startColors;
    // Each particle turns at a random rate up to this many degrees per second, either way.
    float startSpin = 0.f;
    ParticleLook look = ParticleLook::Spot;
    float paperAspect = 0.5f;
    // Air drag: the velocity loses this fraction per second (paper flutters down slowly).
    float drag = 0.f;
    float gravityModifier = 0.f;
    float rateOverTime = 10.f;          // particles per second while emitting
    std::vector<ParticleBurst> bursts;  // extra particles at times of each cycle
    float shapeAngle = 25.f;            // emission cone around the object's forward, degrees
    int maxParticles = 1000;
    float simulationSpeed = 1.f;
    uint32_t randomSeed = 0;  // 0: taken from the object
    ParticleStopAction stopAction = ParticleStopAction::None;

    void OnEnable() override;
    void OnDisable() override;

    void Play();
    // Stops emitting; with clear the live particles vanish too.
    void Stop(bool clear = false);
    void Pause();
    void Clear();
    // Emits `count` particles now, playing or not.
    void Emit(int count);

    bool isPlaying() const;
    bool isEmitting() const;
    bool isPaused() const;
    bool IsAlive() const { return particleCount() > 0 || isEmitting(); }
    int particleCount() const;
    float time() const;  // seconds into the current cycle
    const std::vector<Particle>& particles() const;

    void Step(float seconds);

private:
    struct Runtime {
        bool registered = false;
        std::vector<Particle> particles;
        bool cycleStart = true;  // bursts at the head's time have not fired yet
        double time = 0;         // within the cycle
        double delayLeft = 0;
        double emitCarry = 0;
        bool playing = false;
        bool emitting = false;
        bool paused = false;
        uint32_t rng = 0;
        bool seeded = false;
    };
    void Spawn(int count);
    float Random01();
    void StoppedByItself();
    detail::Fresh<Runtime> rt_;
};

}  // namespace td
