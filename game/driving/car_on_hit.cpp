/*
 * Answers a call to Interact with blinking, choosing the reaction by the object's name and tag.
 * LightBlink switches a light object on and off in a fixed pattern, and StopperBlink tweens the
 * colour of the renderer's second material between red and its own. The isLight flag holds back
 * the alarm sound and the break lights until a LightBlink has run out, and live_ keeps the
 * stopper's own colour across blinks.
 */
#include "game/driving/car_on_hit.h"

#include <memory>

#include "platform/rendering.h"
#include "platform/tween.h"

namespace td {

namespace {

void Show(const Ref<GameObject>& lights, bool on) {
    if (GameObject* go = lights) go->SetActive(on);
}

}  // namespace

void CarOnHit::Interact() {
    if (gameObject()->name == kStopperName) interact = StartSequence(StopperBlink());
    if (!CompareTag(kParkedCarTag)) return;
    if (!isLight) {
        isLight = true;
        if (AudioSource* source = GetComponent<AudioSource>(); source && hitAlarm)
            source->PlayOneShot(hitAlarm);
        StartSequence(LightBlink(breakLights));
    }
    if (headLights) StartSequence(LightBlink(headLights));
}

Sequence CarOnHit::LightBlink(Ref<GameObject> lights) {
    Show(lights, true);
    co_await Wait::Seconds(0.4f);
    Show(lights, false);
    co_await Wait::Seconds(0.2f);
    Show(lights, true);
    co_await Wait::Seconds(0.2f);
    Show(lights, false);
    co_await Wait::Seconds(0.2f);
    Show(lights, true);
    co_await Wait::Seconds(0.2f);
    Show(lights, false);
    co_await Wait::Seconds(0.2f);
    Show(lights, true);
    co_await Wait::Seconds(0.4f);
    Show(lights, false);
    co_await Wait::Seconds(3.f);
    isLight = false;
}

Sequence CarOnHit::StopperBlink() {
    Renderer* renderer = GetComponent<Renderer>();
    if (!renderer) co_return;
    auto materials = renderer->materials();
    if (materials.size() < 2) co_return;
    const std::shared_ptr<Material> material = materials[1];
    // The colour is read only once, because a hit during a running blink would otherwise take a
    // half-red shade as the colour to return to.
    if (!live_.remembered) {
        live_.own = material->color();
        live_.remembered = true;
    }
    const Color remembered = live_.own;
    float timer = 3.f;
    co_await Wait::Realtime(0.2f);
    while (true) {
        Tween::MaterialColor(material.get(), Color::red(), 0.2f).SetUpdate(true);
        co_await Wait::Realtime(0.2f);
        Tween::MaterialColor(material.get(), remembered, 0.2f).SetUpdate(true);
        // Each round takes 0.4 off the 3 seconds: seven rounds leave about 0.2 and the eighth goes
        // below zero, so the stopper turns red eight times.
        timer -= 0.4f;
        if (timer <= 0.f) break;
        co_await Wait::Realtime(0.2f);
    }
    // The blink ends here by itself. It does not stop the sequence held in `interact`: after a
    // later hit that is the newer blink, and cutting it short could leave the stopper red.
    Tween::MaterialColor(material.get(), remembered, 0.2f).SetUpdate(true);
}

}  // namespace td
