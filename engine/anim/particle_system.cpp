// Particle systems: emission cycles and a simple simulation of the particles (a renderer draws
// them from particles(); headless nothing does).
#include <algorithm>
#include <cmath>
#include <string_view>

#include "engine/anim/animation_system.h"
#include "platform/random.h"

namespace td {
namespace {

// More cycles than this in one step are skipped without bursts.
constexpr int kMaxCyclesPerStep = 100;
constexpr float kGravity = 9.81f;
// Absorbs rounding in summed frame times, both at the end of a cycle and when counting whole
// particles.
constexpr double kSlack = 1e-6;

uint32_t SeedFrom(std::string_view text) {
    uint32_t h = 2166136261u;  // FNV-1a
    for (char ch : text) h = (h ^ static_cast<unsigned char>(ch)) * 16777619u;
    // Zero is kept out of the result.
    return h ? h : 1u;
}

}  // namespace

void ParticleSystem::OnEnable() {
    Runtime& rt = rt_.value;
    if (!rt.registered) {
        World::Current().System<AnimationSystem>().Add(this);
        rt.registered = true;
    }
    if (playOnAwake) Play();
}

void ParticleSystem::OnDisable() {
    Stop(true);
}

// Resumes a paused system where it was, leaves a running one alone, and otherwise begins a new
// cycle. Particles left from an earlier run stay.
void ParticleSystem::Play() {
    Runtime& rt = rt_.value;
    if (rt.paused) {
        rt.paused = false;
        return;
    }
    if (rt.playing) return;
    rt.playing = true;
    rt.emitting = true;
    rt.time = 0;
    rt.delayLeft = std::max(0.f, startDelay);
    rt.emitCarry = 0;
    rt.cycleStart = true;
}

// Without clear, living particles go on moving and ageing in Step. As playing is already false,
// the stop action does not run when the last one dies.
void ParticleSystem::Stop(bool clear) {
    Runtime& rt = rt_.value;
    rt.playing = false;
    rt.emitting = false;
    rt.paused = false;
    if (clear) rt.particles.clear();
}

void ParticleSystem::Pause() {
    if (rt_.value.playing) rt_.value.paused = true;
}

void ParticleSystem::Clear() {
    rt_.value.particles.clear();
}

// Works without Play, still bound by maxParticles.
void ParticleSystem::Emit(int count) {
    Spawn(count);
}

bool ParticleSystem::isPlaying() const {
    return rt_.value.playing && !rt_.value.paused;
}
bool ParticleSystem::isEmitting() const {
    return rt_.value.emitting && !rt_.value.paused;
}
bool ParticleSystem::isPaused() const {
    return rt_.value.paused;
}
int ParticleSystem::particleCount() const {
    return static_cast<int>(rt_.value.particles.size());
}
float ParticleSystem::time() const {
    return static_cast<float>(rt_.value.time);
}
const std::vector<Particle>& ParticleSystem::particles() const {
    return rt_.value.particles;
}

float ParticleSystem::Random01() {
    Runtime& rt = rt_.value;
    if (!rt.seeded) {
        // A seed of the scene's own is kept; otherwise the object's name and the run's seed
        // (platform/random.h) give each system its own stream, the same in a run with that seed.
        rt.rng =
            randomSeed ? randomSeed : SeedFrom(gameObject()->name) ^ (Random::CurrentSeed() * 2654435761u);
        if (rt.rng == 0) rt.rng = 1;  // xorshift stays at 0
        rt.seeded = true;
    }
    // xorshift32
    uint32_t x = rt.rng;
    // Each call advances the stream by one step, so the number and order of calls decide all later
    // values.
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    rt.rng = x;
    // 24 bits fit a float exactly, so the result runs from 0 up to but not including 1.
    return static_cast<float>(x >> 8) / static_cast<float>(1u << 24);
}

// Adds up to count particles and silently drops those above maxParticles. Adding, removing or
// reordering a random draw here changes what a given seed produces.
void ParticleSystem::Spawn(int count) {
    Runtime& rt = rt_.value;
    const Transform* t = transform();
    const Vector3 origin = t->position();
    const Quaternion rotation = t->rotation();
    // The angle is scaled by the square root of a random number, which favours the outer part of
    // the cone: at 30 degrees, a draw of 0.25 gives 15. An angle of 0 sends everything straight
    // ahead.
    const float cone = Mathf::Clamp(shapeAngle, 0.f, 180.f) * Mathf::Deg2Rad;
    for (int i = 0; i < count && static_cast<int>(rt.particles.size()) < maxParticles; ++i) {
        // A direction inside the cone around the object's forward.
        const float theta = cone * std::sqrt(Random01());
        const float phi = 2.f * Mathf::PI * Random01();
        const Vector3 local{std::sin(theta) * std::cos(phi), std::sin(theta) * std::sin(phi),
                            std::cos(theta)};
        Particle p;
        // Position and velocity are in world space, so particles already born do not follow the
        // object when it moves or turns.
        p.position = origin;
        p.velocity = rotation * local * startSpeed;
        p.lifetime = std::max(0.f, startLifetime);
        p.size = startSize;
        p.color = startColor;
        if (!startColors.empty()) {
            // With 4 colours a draw of 0.6 gives 2.4 and picks index 2. The min below holds the
            // index in range whatever the product rounds to.
            const size_t pick = static_cast<size_t>(Random01() * static_cast<float>(startColors.size()));
            p.color = startColors[std::min(pick, startColors.size() - 1)];
        }
        if (startSpin != 0.f) {
            p.angle = 360.f * Random01();
            // Spins either way, up to startSpin: a draw of 0.75 gives half of it, 0.25 minus half.
            p.spin = startSpin * (2.f * Random01() - 1.f);
        }
        rt.particles.push_back(p);
    }
}

// Moves and removes old particles first, then spends the step on the start delay and on one or
// more emission cycles, and last checks whether the system has run out.
void ParticleSystem::Step(float seconds) {
    Runtime& rt = rt_.value;
    if (rt.paused) return;
    double dt = static_cast<double>(seconds) * std::max(0.f, simulationSpeed);
    if (!(dt > 0)) return;

    // The particles alive before this step move; those born in it start where they are born.
    const float fdt = static_cast<float>(dt);
    // Drag 2 over a 0.1 s step keeps 0.8 of the velocity. The floor at 0 makes a large step stop a
    // particle instead of reversing it.
    const float keep = drag > 0.f ? std::max(0.f, 1.f - drag * fdt) : 1.f;
    for (Particle& p : rt.particles) {
        p.age += fdt;
        p.velocity.y -= kGravity * gravityModifier * fdt;
        p.velocity *= keep;
        // Uses the velocity just changed by gravity and drag, so the order of these lines affects
        // the path.
        p.position += p.velocity * fdt;
        p.angle += p.spin * fdt;
    }
    std::erase_if(rt.particles, [](const Particle& p) { return p.age >= p.lifetime; });

    if (rt.emitting) {
        if (rt.delayLeft > 0) {
            rt.delayLeft -= dt;
            // The part of the step beyond the delay still emits: with 0.05 left and a step of 0.2,
            // emission gets 0.15.
            dt = rt.delayLeft < 0 ? -rt.delayLeft : 0.0;
            rt.delayLeft = std::max(0.0, rt.delayLeft);
        }
        const double cycle = std::max(0.f, duration);
        for (int guard = 0; dt > 0 && rt.emitting; ++guard) {
            const double from = rt.time;
            // A cycle without length stays at 0: it uses no time and emits nothing by rate, just
            // the bursts at 0.
            double to = cycle > 0 ? std::min(cycle, from + dt) : 0.0;
            if (cycle - to < kSlack) to = cycle;  // sums of frame times fall just short of the end
            const double used = std::min(dt, to - from);
            rt.emitCarry += used * std::max(0.f, rateOverTime);
            // The fraction carries over between steps: at 10 per second, 0.016 s frames add 0.16
            // each, so the seventh reaches 1.12, spawns one and keeps 0.12.
            const int n = static_cast<int>(std::floor(rt.emitCarry + kSlack));
            rt.emitCarry -= n;
            int burst = 0;
            for (const ParticleBurst& b : bursts) {
                const double bt = std::max(0.f, b.time);
                // The start counts just in the first range of a cycle, so a burst on a step
                // boundary fires once. Bursts later than the duration are not reached.
                if ((rt.cycleStart ? bt >= from : bt > from) && bt <= to) burst += std::max(0, b.count);
            }
            rt.cycleStart = false;
            Spawn(n + burst);
            rt.time = to;
            dt -= used;
            if (to < cycle) break;
            // The cycle is over.
            if (!loop) {
                rt.emitting = false;
            } else {
                rt.time = 0;
                rt.cycleStart = true;
                // A zero-length loop would spend no time and spin here, so it gets one round per
                // step. At the cycle limit the rest of the step is dropped.
                if (cycle <= 0 || guard >= kMaxCyclesPerStep) break;
            }
        }
    }

    // Playing outlasts emitting until the last particle has died.
    if (rt.playing && !rt.emitting && rt.particles.empty()) StoppedByItself();
}

// Must stay the last thing Step does, since the action may disable or destroy the object. Playing
// is cleared first, so the action runs once per run.
void ParticleSystem::StoppedByItself() {
    rt_.value.playing = false;
    switch (stopAction) {
        case ParticleStopAction::None:
            break;
        case ParticleStopAction::Disable:
            gameObject()->SetActive(false);
            break;
        case ParticleStopAction::Destroy:
            Destroy(gameObject());
            break;
    }
}

}  // namespace td
