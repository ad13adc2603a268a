/*
 * The tutorial's progress is held in two flags. A press on the steering control reaches
 * OnMouseDown through the listener added in OnEnable and sets `once`; a car entering the trigger
 * sets `once2`. Update acts on a release only after `once2`, so earlier releases change nothing.
 */
#include "game/driving/on_boarding_controller.h"

#include "game/driving/finger_input.h"
#include "game/driving/parking_gate.h"
#include "game/flow/game_play.h"
#include "game/flow/level_manager.h"
#include "platform/input.h"
#include "platform/physics.h"
#include "platform/ui.h"
#include "platform/vehicle.h"

namespace td {

void OnBoardingController::OnEnable() {
    // With no level manager the tutorial runs as on level 0.
    if (LevelManager* lm = LevelManager::instance; lm && lm->GetLevelNo() != 0) {
        gameObject()->SetActive(false);
        if (ParkingGate* gate = hurdle) gate->SetEnabled(true);
        return;
    }
    GamePlay* play = GamePlay::instance;
    Button* steering = play ? play->steeringBtn.get() : nullptr;
    if (!steering) return;
    EventTrigger* trigger = steering->GetComponent<EventTrigger>();
    if (!trigger) trigger = steering->gameObject()->AddComponent<EventTrigger>();
    // The listener sits on the steering button, which may outlive this object, so it holds a
    // reference it can check instead of a bare `this`.
    Ref<OnBoardingController> self(this);
    trigger->AddEntry(EventTriggerType::PointerDown).callback.AddListener([self](PointerEventData& data) {
        if (OnBoardingController* tutorial = self) tutorial->OnPointerDownDelegate(data);
    });
}

void OnBoardingController::OnPointerDownDelegate(PointerEventData& /*data*/) {
    OnMouseDown();
}

void OnBoardingController::OnMouseDown() {
    // The listener is not removed when the tutorial switches off, so presses can still arrive
    // here.
    if (!gameObject()->activeInHierarchy()) return;
    if (!once) {
        if (GameObject* hint = holdToPlay) hint->SetActive(false);
    }
    once = true;
}

void OnBoardingController::OnTriggerEnter(Collider& other) {
    // A car may enter with several colliders; the first one counts.
    if (once2 || !other.GetComponentInParent<VehicleController>(true)) return;
    if (GameObject* hint = releaseToBreak) hint->SetActive(true);
    Time::SetTimeScale(kSlowTimeScale);
    once2 = true;
}

void OnBoardingController::Update() {
    if (!PressEnded() || !once2) return;
    if (ParkingGate* gate = hurdle) {
        gate->SetEnabled(true);
        gate->OpenByForce();
    }
    Time::SetTimeScale(1.f);
    if (GameObject* hint = releaseToBreak) hint->SetActive(false);
    // Stops Update, so later releases no longer force the gate or reset the time scale.
    SetEnabled(false);
}

}  // namespace td
