#include "game/driving/car_sound.h"

#include <algorithm>
#include <cmath>

#include "game/flow/game_manager.h"
#include "game/flow/game_play.h"
#include "platform/vehicle.h"

namespace td {

void CarSound::Keep(AudioSource* source, float volume, float pitch) {
    if (!source || !source->isActiveAndEnabled()) return;
    if (volume <= 0.001f) {
        if (source->isPlaying()) source->Stop();
        return;
    }
    if (source->volume != volume) source->volume = volume;
    if (source->pitch != pitch) source->pitch = pitch;
    if (!source->isPlaying()) {
        source->loop = true;
        source->Play();
    }
}

void CarSound::Update() {
    const GamePlay* play = GamePlay::instance.get();
    const VehicleController* car = play ? play->activeCar.get() : nullptr;
    const GameManager* gm = GameManager::instance.get();
    const bool running = !gm || gm->gameState == GameManager::GameStates::Running;
    if (!car || !car->engineRunning() || !running) {
        Keep(engine.get(), 0.f, 1.f);
        Keep(squeal.get(), 0.f, 1.f);
        braking_ = false;
        squealLevel_ = 0.f;
        return;
    }
    const float top = std::max(1.f, car->topSpeed);
    const float speed = std::abs(car->speed) / top;  // 0..1 (a little over with a turbo)
    const VehicleInput& in = car->vehicleInput;
    const float drive = std::clamp(in.throttle, 0.f, 1.f);
    // The engine: pitch with the speed (and a little with the throttle, as revs lead the road),
    // level with the throttle.
    const float pitch = idlePitch + (topPitch - idlePitch) * std::min(1.2f, speed) + 0.12f * drive;
    Keep(engine.get(), idleVolume + throttleVolume * drive + 0.04f * std::min(1.f, speed), pitch);

    // The tyres: hard steering at speed, or hard braking at speed; the level eases in and out.
    const float brakeForce = std::max(std::clamp(in.brake, 0.f, 1.f), std::clamp(in.handbrake, 0.f, 1.f));
    const float turning = std::clamp((std::abs(in.steering) * speed - 0.3f) * 2.5f, 0.f, 1.f);
    const float stopping = std::clamp((brakeForce * speed - 0.25f) * 2.f, 0.f, 1.f);
    const float wanted = std::max(turning, stopping);
    const float ease = std::min(1.f, Time::deltaTime() * 8.f);
    squealLevel_ += (wanted - squealLevel_) * ease;
    Keep(squeal.get(), squealVolume * squealLevel_, 0.9f + 0.2f * speed);

    // The brakes: once as they start to bite at speed.
    const bool brakingNow = brakeForce > 0.5f && std::abs(car->speed) > brakeFromKmh;
    if (brakingNow && !braking_) {
        if (AudioSource* s = effects.get(); s && brakeClip && s->isActiveAndEnabled())
            s->PlayOneShot(brakeClip, brakeVolume);
    }
    braking_ = brakeForce > 0.5f;
}

}  // namespace td
