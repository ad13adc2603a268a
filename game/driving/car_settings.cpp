/*
 * Each view request goes through BeginBlend, which stores the targets and start values that Update
 * then works through frame by frame. OnEnable looks the camera up first because both the feeding
 * and Update write through it. Headlight requests run beside the blend as sequences of their own,
 * which look at the environment and the lights only after their wait.
 */
#include "game/driving/car_settings.h"

#include "game/driving/garage_flags.h"
#include "game/flow/env_setting.h"
#include "game/flow/game_play.h"
#include "game/ui/ui_manager.h"
#include "game/vehicle_shop/vehicle.h"
#include "platform/follow_camera.h"

namespace td {

void CarSettings::Start() {
    initialPos = transform()->position();
    if (Vehicle* entry = vehicle) entry->CheckCarStatusForActiveCar();
}

void CarSettings::OnEnable() {
    cam = FindObjectOfType<FollowCamera>();
    // With the shop's garage view open, enabling the car leaves the camera and the level's
    // interface alone; the garage view has to be asked for through FeedCameraGarage.
    if (!VehicleShopGarageOn()) {
        FeedCamera();
        StartSequence(HeadLightsSequence(true));
    }
    ActiveLights();
}

void CarSettings::BeginBlend(float toDistance, float toHeight) {
    camD = toDistance;
    camH = toHeight;
    // Without a camera the targets are still stored and the blend still runs its time, but nothing
    // is moved.
    if (FollowCamera* camera = cam) {
        currentH = camera->height;
        currentD = camera->distance;
    }
    // The blend starts over from the camera's present values, also when one was running.
    tVal = 0.f;
    dampFlag = true;
}

void CarSettings::FeedCamera() {
    BeginBlend(distance, height);
    // The hit intensity is set at once, not blended. The garage view does not touch it, so the
    // level's value stays on the camera there.
    if (FollowCamera* camera = cam) camera->hitIntensity = hitIntensity;
    if (GamePlay* play = GamePlay::instance) {
        if (GameObject* hint = play->onBoarding) hint->SetActive(true);
    }
    StartSequence(HeadLightsSequence(true));
    if (UiManager* ui = UiManager::instance) {
        if (GameObject* settings = ui->settingsBtn) settings->SetActive(true);
        if (GameObject* panel = ui->ui_UpperPanel) panel->SetActive(true);
        ui->EnableCashCounterText(true);
    }
}

void CarSettings::FeedCameraGarage() {
    BeginBlend(garageD, garageH);
    StartSequence(HeadLightsSequence(false));
    if (UiManager* ui = UiManager::instance) {
        if (GameObject* settings = ui->settingsBtn) settings->SetActive(false);
        if (GameObject* panel = ui->ui_UpperPanel) panel->SetActive(false);
    }
}

void CarSettings::Update() {
    if (!dampFlag) return;
    if (FollowCamera* camera = cam) {
        // With a start of 6, a target of 12 and tVal at 0.5 the distance is 6 + 6 x 0.5 = 9. The
        // values are written before tVal advances, so the first frame writes the start values and
        // the view does not jump.
        camera->distance = currentD + (camD - currentD) * tVal;
        camera->height = currentH + (camH - currentH) * tVal;
    }
    tVal += kBlendRate * Time::deltaTime();
    if (tVal >= 1.f) {
        tVal = 0.f;
        dampFlag = false;
    }
}

void CarSettings::ActiveLights() {
    ActiveLights(!FirstGarageOpen());
}

void CarSettings::ActiveLights(bool state) {
    StartSequence(HeadLightsSequence(state));
}

Sequence CarSettings::HeadLightsSequence(bool state) {
    co_await Wait::Seconds(kHeadlightDelay);
    // Looked up after the wait, so an environment registered during that second still counts.
    EnvSetting* env = EnvSetting::ins;
    if (!env) co_return;
    GameObject* lights = headLights;
    if (!lights) co_return;
    if (env->isNightTheme)
        lights->SetActive(state);
    else
        Destroy(lights);
}

}  // namespace td
