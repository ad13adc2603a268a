// The animator: a controller's states and transitions, its parameters, and the per-frame step.
#include <algorithm>
#include <cmath>

#include "engine/anim/animation_system.h"
#include "platform/log.h"

namespace td {
namespace {

// Hops through finished states (exitTo) within one step, at most.
constexpr int kMaxHopsPerStep = 8;

bool IsTrigger(AnimatorParameterType t) {
    return t == AnimatorParameterType::Trigger;
}

}  // namespace

// --- controller --------------------------------------------------------------------------------

AnimatorTransition& AnimatorTransition::When(std::string parameter, AnimatorConditionMode mode,
                                             float threshold) {
    // Conditions add up: TryTransition needs all of them to hold, plus the exit time if one is
    // set.
    conditions.push_back({mode, std::move(parameter), threshold});
    return *this;
}

AnimatorTransition& AnimatorTransition::AfterExitTime(float normalized) {
    // The exit time is a fraction of the clip, so 0.9 waits for nine tenths of it. It also lets a
    // transition without conditions fire.
    hasExitTime = true;
    exitTime = normalized;
    return *this;
}

std::shared_ptr<AnimatorController> AnimatorController::Create(std::string name) {
    auto c = std::make_shared<AnimatorController>();
    c->name = std::move(name);
    return c;
}

AnimatorState& AnimatorController::AddState(std::string stateName, ClipRef clip, std::string exitTo) {
    // The first state added becomes the default unless one was set before. The name has to be
    // copied here, before it is moved into the state below.
    if (defaultState.empty()) defaultState = stateName;
    AnimatorState& s = states.emplace_back();
    s.name = std::move(stateName);
    s.clip = std::move(clip);
    s.exitTo = std::move(exitTo);
    return s;
}

AnimatorController& AnimatorController::AddParameter(std::string parameterName, AnimatorParameterType type,
                                                     float defaultValue) {
    // The first declaration wins: adding a known name again changes neither its type nor its
    // default.
    if (FindParameter(parameterName) >= 0) return *this;
    parameters.push_back({std::move(parameterName), type, defaultValue});
    return *this;
}

AnimatorTransition& AnimatorController::AddTransition(std::string from, std::string to) {
    AnimatorTransition& t = transitions.emplace_back();
    t.from = std::move(from);
    t.to = std::move(to);
    return t;
}

AnimatorTransition& AnimatorController::AddTriggerTransition(std::string from, std::string to,
                                                             std::string trigger) {
    // The trigger name is copied here and moved only in the next statement. If the name already
    // exists as a bool, it stays a bool, and firing the transition will not clear it.
    AddParameter(trigger, AnimatorParameterType::Trigger);
    return AddTransition(std::move(from), std::move(to)).When(std::move(trigger));
}

AnimatorTransition& AnimatorController::AddAnyStateTransition(std::string to, std::string trigger) {
    // An empty source name is how TryTransition recognises a transition that may start from any
    // state.
    return AddTriggerTransition({}, std::move(to), std::move(trigger));
}

int AnimatorController::FindState(const std::string& stateName) const {
    // The first match wins, so a second state of the same name cannot be reached by name.
    for (size_t i = 0; i < states.size(); ++i) {
        if (states[i].name == stateName) return static_cast<int>(i);
    }
    return -1;
}

int AnimatorController::FindParameter(const std::string& parameter) const {
    for (size_t i = 0; i < parameters.size(); ++i) {
        if (parameters[i].name == parameter) return static_cast<int>(i);
    }
    return -1;
}

// --- animator: lifecycle and state -------------------------------------------------------------

void Animator::OnEnable() {
    // Joining the animation system happens once, while the state is set up again on each enable
    // that finds it uninitialised.
    Runtime& rt = rt_.value;
    if (!rt.registered) {
        World::Current().System<AnimationSystem>().Add(this);
        rt.registered = true;
    }
    if (!rt.initialised) Rebind();
}

void Animator::OnDisable() {
    // The fresh start happens now, so what is set while disabled applies to the next enable.
    if (!keepStateOnDisable) rt_.value.initialised = false;
}

void Animator::Rebind() {
    Runtime& rt = rt_.value;
    rt.initialised = true;
    // The values run parallel to the controller's parameters: values[i] belongs to parameters[i],
    // so the loop below must push exactly one value per parameter. An int default of 2.5 becomes
    // 3, a bool default of 0.5 becomes 1, and a trigger starts off whatever its default says.
    rt.values.clear();
    rt.state = -1;
    rt.cursor.Reset(nullptr);
    // Counted up even without a controller, so that a StepState under way notices that its state
    // is gone.
    ++rt.generation;
    if (!controller) return;
    for (const AnimatorParameter& p : controller->parameters) {
        switch (p.type) {
            case AnimatorParameterType::Float:
                rt.values.push_back(p.defaultValue);
                break;
            case AnimatorParameterType::Int:
                rt.values.push_back(std::round(p.defaultValue));
                break;
            case AnimatorParameterType::Bool:
                rt.values.push_back(p.defaultValue != 0 ? 1.f : 0.f);
                break;
            case AnimatorParameterType::Trigger:
                rt.values.push_back(0.f);
                break;
        }
    }
    const int start = controller->FindState(controller->defaultState);
    if (start >= 0) {
        // Entering a state comes last, after the values are filled. With an unknown default the
        // first state is used, and with no states at all the index stays -1, which the step treats
        // as nothing to play.
        Enter(start, 0.f);
    } else if (!controller->states.empty()) {
        Log::Error("Animator: default state '", controller->defaultState, "' not found on ", name());
        Enter(0, 0.f);
    }
}

void Animator::Ready() {
    // Calls that change the animator come through here first. A value written before a pending
    // Rebind would be wiped by it.
    if (!rt_.value.initialised) Rebind();
}

void Animator::Enter(int state, float normalizedTime) {
    Runtime& rt = rt_.value;
    rt.state = state;
    // Callers pass a valid state index and have a controller set; neither is checked here.
    const ClipRef& clip = controller->states[static_cast<size_t>(state)].clip;
    const double length = clip ? clip->length : 0.0;
    // The start is given as a fraction: 0.5 in a clip of 2 seconds starts at 1 second. Negative
    // fractions start at 0, and so does a state without a clip, whose length counts as 0.
    rt.cursor.Reset(clip, static_cast<double>(std::max(0.f, normalizedTime)) * length);
    // Entering the current state again counts too, which lets StepState tell a restart from an
    // undisturbed state.
    ++rt.generation;
}

void Animator::Play(const std::string& stateName, float normalizedTime) {
    if (!controller) {
        Log::Error("Animator: ", name(), " has no controller to play '", stateName, "'");
        return;
    }
    // Must come before Enter, or a later Rebind would replace the requested state with the default
    // one.
    Ready();
    const int state = controller->FindState(stateName);
    if (state < 0) {
        Log::Error("Animator: state '", stateName, "' not found on ", name());
        return;
    }
    Enter(state, normalizedTime);
}

// Looks up a parameter for the setters and getters and returns its index, or -1 after logging the
// reason. The setters then do nothing, and the getters return false or 0.
int Animator::Param(const std::string& paramName, AnimatorParameterType type, const char* call) const {
    if (!controller) {
        Log::Error("Animator: ", call, "('", paramName, "') on ", name(), " without a controller");
        return -1;
    }
    const int i = controller->FindParameter(paramName);
    if (i < 0) {
        Log::Error("Animator: parameter '", paramName, "' does not exist on ", name());
        return -1;
    }
    const AnimatorParameterType actual = controller->parameters[static_cast<size_t>(i)].type;
    // A bool and a trigger are both on/off switches; numbers must match their kind.
    const bool onOff = !(type == AnimatorParameterType::Float || type == AnimatorParameterType::Int);
    const bool actualOnOff =
        !(actual == AnimatorParameterType::Float || actual == AnimatorParameterType::Int);
    // SetBool on a trigger passes, for example, but SetInteger on a float parameter is refused, as
    // is SetFloat on an int.
    if (actual != type && !(onOff && actualOnOff)) {
        Log::Error("Animator: parameter '", paramName, "' on ", name(), " is not of the kind ", call,
                   " sets");
        return -1;
    }
    return i;
}

void Animator::SetTrigger(const std::string& n) {
    const int i = Param(n, AnimatorParameterType::Trigger, "SetTrigger");
    if (i < 0) return;
    Ready();
    // The trigger stays set over any number of steps until a transition uses it, ResetTrigger
    // clears it or Rebind starts afresh.
    rt_.value.values[static_cast<size_t>(i)] = 1.f;
}

void Animator::ResetTrigger(const std::string& n) {
    const int i = Param(n, AnimatorParameterType::Trigger, "ResetTrigger");
    if (i < 0) return;
    Ready();
    rt_.value.values[static_cast<size_t>(i)] = 0.f;
}

void Animator::SetBool(const std::string& n, bool value) {
    const int i = Param(n, AnimatorParameterType::Bool, "SetBool");
    if (i < 0) return;
    Ready();
    rt_.value.values[static_cast<size_t>(i)] = value ? 1.f : 0.f;
}

void Animator::SetFloat(const std::string& n, float value) {
    const int i = Param(n, AnimatorParameterType::Float, "SetFloat");
    if (i < 0) return;
    Ready();
    rt_.value.values[static_cast<size_t>(i)] = value;
}

void Animator::SetInteger(const std::string& n, int value) {
    const int i = Param(n, AnimatorParameterType::Int, "SetInteger");
    if (i < 0) return;
    Ready();
    // All kinds share one float list, so whole numbers are exact up to 16,777,216 in size.
    rt_.value.values[static_cast<size_t>(i)] = static_cast<float>(value);
}

bool Animator::GetBool(const std::string& n) const {
    const int i = Param(n, AnimatorParameterType::Bool, "GetBool");
    const Runtime& rt = rt_.value;
    // The getters are const and do not call Ready. Before the first Rebind the list is empty and
    // the size check gives false; after a disable the old values can still be read until the next
    // Rebind.
    return i >= 0 && static_cast<size_t>(i) < rt.values.size() && rt.values[static_cast<size_t>(i)] != 0;
}

float Animator::GetFloat(const std::string& n) const {
    const int i = Param(n, AnimatorParameterType::Float, "GetFloat");
    const Runtime& rt = rt_.value;
    return i >= 0 && static_cast<size_t>(i) < rt.values.size() ? rt.values[static_cast<size_t>(i)] : 0.f;
}

int Animator::GetInteger(const std::string& n) const {
    const int i = Param(n, AnimatorParameterType::Int, "GetInteger");
    const Runtime& rt = rt_.value;
    return i >= 0 && static_cast<size_t>(i) < rt.values.size()
               ? static_cast<int>(std::lround(rt.values[static_cast<size_t>(i)]))
               : 0;
}

std::string Animator::GetCurrentStateName() const {
    const Runtime& rt = rt_.value;
    // Unlike the parameter values, the state name is empty as soon as a disable has cleared the
    // initialised flag.
    if (!controller || rt.state < 0 || !rt.initialised) return {};
    return controller->states[static_cast<size_t>(rt.state)].name;
}

bool Animator::IsInState(const std::string& stateName) const {
    // Without the check for an empty name, asking for "" would be true for an animator that is in
    // no state.
    return !stateName.empty() && GetCurrentStateName() == stateName;
}

float Animator::stateTime() const {
    return static_cast<float>(rt_.value.cursor.time);
}

float Animator::normalizedTime() const {
    return static_cast<float>(rt_.value.cursor.normalizedTime());
}

bool Animator::IsPlaying() const {
    const Runtime& rt = rt_.value;
    if (!rt.initialised || rt.state < 0 || !isActiveAndEnabled() || !rt.cursor.clip) return false;
    // A looping clip counts as playing for as long as its state is active, a one-shot clip only
    // until its cursor has finished.
    return rt.cursor.clip->loop || !rt.cursor.finished;
}

// --- animator: the step ------------------------------------------------------------------------

bool Animator::TryTransition() {
    // Takes the first transition in list order that may fire, and at most one per call, so the
    // order in which transitions were added is their priority.
    Runtime& rt = rt_.value;
    if (!controller || rt.state < 0) return false;
    const std::string& current = controller->states[static_cast<size_t>(rt.state)].name;
    for (const AnimatorTransition& tr : controller->transitions) {
        if (!tr.from.empty() && tr.from != current) continue;
        // A transition from any state does not restart its own target. Its trigger is not used up
        // here and can still fire once another state is current. A transition that names the same
        // state as source and target does restart it.
        if (tr.from.empty() && tr.to == current) continue;
        if (tr.conditions.empty() && !tr.hasExitTime) continue;  // would fire on every step
        // The small margin absorbs rounding: a cursor at 0.8999995 already meets an exit time of
        // 0.9.
        if (tr.hasExitTime && rt.cursor.normalizedTime() + 1e-6 < tr.exitTime) continue;
        bool holds = true;
        for (const AnimatorCondition& c : tr.conditions) {
            const int i = controller->FindParameter(c.parameter);
            // A condition on an unknown parameter, or on one without a value yet, fails and
            // thereby blocks the whole transition.
            if (i < 0 || static_cast<size_t>(i) >= rt.values.size()) {
                holds = false;
                break;
            }
            const float v = rt.values[static_cast<size_t>(i)];
            switch (c.mode) {
                case AnimatorConditionMode::If:
                    holds = v != 0;
                    break;
                case AnimatorConditionMode::IfNot:
                    holds = v == 0;
                    break;
                case AnimatorConditionMode::Greater:
                    holds = v > c.threshold;
                    break;
                case AnimatorConditionMode::Less:
                    holds = v < c.threshold;
                    break;
                case AnimatorConditionMode::Equals:
                    // The comparison is exact, which suits ints and switches better than computed
                    // floats.
                    holds = v == c.threshold;
                    break;
                case AnimatorConditionMode::NotEqual:
                    holds = v != c.threshold;
                    break;
            }
            if (!holds) break;
        }
        if (!holds) continue;
        const int target = controller->FindState(tr.to);
        if (target < 0) {
            Log::Error("Animator: transition to unknown state '", tr.to, "' on ", name());
            continue;
        }
        // Triggers are cleared only once all conditions hold and the target exists, so a
        // transition that fails leaves them set for others. The index needs no check here, because
        // the loop above has already resolved each condition.
        for (const AnimatorCondition& c : tr.conditions) {
            const int i = controller->FindParameter(c.parameter);
            if (IsTrigger(controller->parameters[static_cast<size_t>(i)].type))
                rt.values[static_cast<size_t>(i)] = 0;
        }
        Enter(target, 0.f);
        return true;
    }
    return false;
}

void Animator::Dispatch(const AnimationEvent& e) {
    // An event without a receiver is reported once per function name; the list of reported names
    // outlives a Rebind, so a looping clip does not flood the log.
    if (events.Dispatch(e)) return;
    auto& missing = rt_.value.missingEvents;
    if (std::find(missing.begin(), missing.end(), e.functionName) != missing.end()) return;
    missing.push_back(e.functionName);
    Log::Error("Animator: event '", e.functionName, "' on ", name(), " has no receiver");
}

void Animator::Step(float seconds) {
    if (!controller) return;
    Ready();
    // Event handlers run inside StepState and may destroy this animator, so the reference is
    // tested before any member is touched again.
    const Ref<Animator> self(this);
    // Runs before time advances, so a trigger set since the last step takes effect now and the new
    // state receives this step's time.
    TryTransition();
    // A negative speed counts as 0: the animator can stand still but not run backwards.
    StepState(static_cast<double>(seconds) * std::max(0.f, speed));
    if (!self || !isActiveAndEnabled()) return;
    TryTransition();  // transitions waiting for the exit time just reached
    const Runtime& rt = rt_.value;
    if (rt.state < 0) return;
    const ClipRef clip = rt.cursor.clip;
    // The pose is sampled once, after all changes of state, so only the final state of the step is
    // shown. A clip without tracks serves for timing and events alone.
    if (clip && !clip->tracks.empty()) clip->SampleAt(*gameObject(), static_cast<float>(rt.cursor.time));
}

void Animator::StepState(double seconds) {
    const Ref<Animator> self(this);
    const auto ctrl = controller;  // kept alive should a handler swap the controller
    // The limit ends the loop if short states exit into one another in a ring; time still left
    // after the last hop is dropped.
    for (int hop = 0; hop < kMaxHopsPerStep; ++hop) {
        Runtime& rt = rt_.value;
        if (rt.state < 0) return;
        const AnimatorState& state = ctrl->states[static_cast<size_t>(rt.state)];
        const float stateSpeed = std::max(0.f, state.speed);
        // Comparing the state index would miss a handler that plays the current state again; the
        // generation changes in that case too.
        const uint64_t generation = rt.generation;
        auto fire = [this, &self, generation](const AnimationEvent& e) {
            Dispatch(e);
            // Tells the cursor whether the state that sent the event is still the one being
            // played. The reference is tested first, since the other checks read members.
            return self && rt_.value.generation == generation && isActiveAndEnabled();
        };
        const double left = rt.cursor.Advance(seconds * stateSpeed, fire);
        // The same question once more after the advance, now also covering a swapped controller.
        // If a handler changed the state, its choice stands and the exit below must not override
        // it.
        if (!self || rt_.value.generation != generation || !isActiveAndEnabled() || controller != ctrl)
            return;
        // A finished state without an exit stays current, so conditions and exit times can still
        // lead out of it.
        if (!rt.cursor.finished || state.exitTo.empty()) return;
        const int next = ctrl->FindState(state.exitTo);
        if (next < 0) {
            Log::Error("Animator: exit state '", state.exitTo, "' not found on ", name());
            return;
        }
        Enter(next, 0.f);
        // The cursor counts in clip time, so the rest is divided by the state's speed. With a step
        // of 0.1 and a speed of 2 the clip is given 0.2; if it ends after 0.05, the remaining 0.15
        // becomes 0.075 for the next state. A speed of 0 passes nothing on, which avoids dividing
        // by zero.
        seconds = stateSpeed > 0 ? left / stateSpeed : 0.0;  // what is left of the step, in real seconds
    }
}

}  // namespace td
