#include "game/driving/camera_settings.h"

#include "platform/follow_camera.h"
#include "platform/tween.h"
#include "platform/vehicle.h"

namespace td {

void CameraSettings::OnChangeTab(int n) {
    GameObject* carView = GameObject::Find("Car Selection");
    GameObject* wheelView = GameObject::Find("Wheel Selection");
    GameObject* spoilerView = GameObject::Find("Spoiler Selection");
    GameObject* view = nullptr;
    switch (n) {
        case 0:
        case 1:
            view = carView;
            break;
        case 2:
            view = wheelView;
            break;
        case 3:
            view = spoilerView;
            break;
        default: {
            FollowCamera* follow = GetComponent<FollowCamera>();
            VehicleController* car = FindObjectOfType<VehicleController>();
            if (follow && car) follow->SetTarget(car->transform());
            return;
        }
    }
    if (!view) return;
    Tween::Move(transform(), view->transform()->position(), kMoveDuration);
    Tween::Rotate(transform(), view->transform()->eulerAngles(), kMoveDuration);
}

}  // namespace td
