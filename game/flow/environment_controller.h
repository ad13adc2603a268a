#pragma once
// The environment controller: creates one of the packaged day environments by the persisted
// number "EnvNo" (modulo `TotalEnvironments`). "EnvNo" is written only by the test switch.
//
// Reach it through EnvironmentController::instance (the latest created).
#include <cstdint>

#include "platform/engine.h"

namespace td {

class EnvironmentController : public Behaviour {
public:
    static inline Ref<EnvironmentController> instance;

    // The environment created by the last ActivateEnvironment().
    Ref<GameObject> currentEnvironmentObj;
    // Number of packaged environments; must be positive.
    int32_t TotalEnvironments = 7;
    // Test switch: Init() writes environmentNo to "EnvNo" first.
    bool isTest = false;
    int32_t environmentNo = 0;

    // The persisted "EnvNo" (missing reads 0).
    int32_t EnvNo() const;
    void SetEnvNo(int32_t value) const;

    // Registers as `instance`, always replacing the earlier one.
    void Awake() override;
    // Test switch, then ActivateEnvironment(). Bound in the scene.
    void Init();
    // Creates and activates the environment "EnvNo" modulo TotalEnvironments.
    void ActivateEnvironment();
};

}  // namespace td
