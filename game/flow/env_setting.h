#pragma once
// `EnvSetting`, one per environment: the environment's look (fog, ambient sky colour, sky,
// the driving camera's post-processing preset, shadow distance), with a Halloween palette used
// when the remote switch "use_halloween" is on and the environment has a Halloween dressing.
// `isNightTheme` tells the cars to use their headlights.
//
// Reach it through EnvSetting::ins (the first live one registered).
#include <memory>

#include "platform/engine.h"
#include "platform/math.h"
#include "platform/rendering.h"

namespace td {

class LevelHalloween;

class EnvSetting : public Behaviour {
public:
    static inline Ref<EnvSetting> ins;

    // The environment's Halloween dressing; may be empty (then the normal palette stays).
    Ref<td::LevelHalloween> LevelHalloween;
    // Fog colour, normal and Halloween.
    Color fogColor{0.5f, 0.5f, 0.5f, 1.f};
    Color HolloweenfogColor{0.5f, 0.5f, 0.5f, 1.f};
    // Fog density (exponential fog).
    float fogDensity = 0.01f;
    // Ambient sky colour, normal and Halloween.
    Color ambientColor{0.212f, 0.227f, 0.259f, 1.f};
    Color HalloweenambientColor{0.212f, 0.227f, 0.259f, 1.f};
    // The sky material; none leaves the sky unset.
    std::shared_ptr<Material> skybox;
    // The camera post-processing look of this environment; may be empty.
    std::shared_ptr<PostProcessProfile> postProcessingPreset;
    // The driving camera's post-processing, looked up before the first frame.
    Ref<PostProcessing> postProcessing;
    // The car headlights are used (a night environment).
    bool isNightTheme = false;
    // Shadow drawing distance, world units.
    float shadowDistance = 150.f;

    // Registers as `ins`; the Halloween palette under "use_halloween".
    void Awake() override;
    // The camera's post-processing looked up; fog, light, post-processing, shadow distance.
    void Start() override;

    void SetFogSetting();
    void SetLightSetting();
    void SetPostProcessing();
    void SetShadowQuality();
};

}  // namespace td
