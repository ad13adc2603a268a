#include "game/flow/environment_controller.h"

#include "game/flow/level.h"
#include "game/flow/player_keys.h"
#include "platform/log.h"

namespace td {

int32_t EnvironmentController::EnvNo() const {
    return Keys::EnvNo.Get();
}

void EnvironmentController::SetEnvNo(int32_t value) const {
    Keys::EnvNo.Set(value);
}

void EnvironmentController::Awake() {
    instance = this;
}

void EnvironmentController::Init() {
    if (isTest) SetEnvNo(environmentNo);
    ActivateEnvironment();
}

void EnvironmentController::ActivateEnvironment() {
    // A non-positive count would divide by zero, and a negative "EnvNo" (only the test switch
    // can store one) names no environment: both are refused, nothing is created.
    if (TotalEnvironments <= 0) {
        Log::Error("EnvironmentController: TotalEnvironments must be positive, is ", TotalEnvironments);
        return;
    }
    const int32_t n = EnvNo() % TotalEnvironments;
    if (n < 0) {
        Log::Error("EnvironmentController: \"EnvNo\" ", EnvNo(), " names no environment");
        return;
    }
    currentEnvironmentObj = Level::CreateEnvironment(Level::EnvironmentPath(n));
}

}  // namespace td
