#include "game/rewards/coin_collector.h"

#include "platform/physics.h"
#include "platform/rendering.h"
#include "platform/tween.h"

namespace td {

void CoinCollector::OnTriggerEnter(Collider& other) {
    if (other.gameObject()->tag.find("Player") == std::string::npos) return;
    Camera* camera = Camera::main();
    if (camera && camera->transform()->childCount() > 0) {
        targetPosition = camera->transform()->GetChild(0);
        transform()->SetParent(camera->transform(), true);
        // The flight ends on the camera's first child: its place in the camera's own space.
        Tween::LocalMove(transform(), targetPosition->localPosition(), kFlightDuration);
    }
    Tween::Scale(transform(), 0.f, kShrinkDuration);
}

}  // namespace td
