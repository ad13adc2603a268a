/*
 * Applies one environment's look to the global render settings. Awake() settles the palette and
 * Start() pushes it out, so the order matters: the setters read fields that Awake() may have
 * replaced.
 */
#include "game/flow/env_setting.h"

#include "game/flow/game_play.h"
#include "game/flow/level_halloween.h"
#include "game/liveops/example_remote_config_abtests.h"

namespace td {

void EnvSetting::Awake() {
    if (!ins) ins = this;
    const ExampleRemoteConfigABtests* remote = ExampleRemoteConfigABtests::_instance.get();
    if (remote && remote->UseHalloween && LevelHalloween) {
        // The normal colours are overwritten, so the setters need not know which palette is in
        // use.
        fogColor = HolloweenfogColor;
        ambientColor = HalloweenambientColor;
    }
}

void EnvSetting::Start() {
    // The camera lookup must come before SetPostProcessing(), which hands the result to the
    // preset; without a gameplay controller the field keeps its earlier value.
    if (GamePlay* play = GamePlay::instance) {
        if (GameObject* camera = play->carCamera) postProcessing = camera->GetComponent<PostProcessing>();
    }
    SetFogSetting();
    SetLightSetting();
    SetPostProcessing();
    QualitySettings::SetShadowDistance(shadowDistance);
}

void EnvSetting::SetFogSetting() {
    RenderSettings::SetFogColor(fogColor);
    RenderSettings::SetFogDensity(fogDensity);
}

void EnvSetting::SetLightSetting() {
    RenderSettings::SetAmbientSkyColor(ambientColor);
    RenderSettings::SetSkybox(skybox);
}

void EnvSetting::SetPostProcessing() {
    // A preset that does not apply to the camera's post-processing is skipped silently.
    if (postProcessingPreset && postProcessingPreset->CanBeAppliedTo(postProcessing.get()))
        postProcessingPreset->ApplyTo(postProcessing.get());
}

void EnvSetting::SetShadowQuality() {
    QualitySettings::SetShadowDistance(shadowDistance);
}

}  // namespace td
