/*
 * Starts a scale tween on enable and undoes it on disable.
 */
#include "game/ui/pop_in.h"

#include "platform/tween.h"

namespace td {

void PopIn::OnEnable() {
    Transform* t = transform();
    Tween::Kill(t);
    t->SetLocalScale(Vector3::one() * fromScale);
    Tween::Scale(t, 1.f, seconds).SetDelay(delay).SetEase(EaseType::OutBack);
}

void PopIn::OnDisable() {
    // A hide mid-pop leaves full scale behind.
    Tween::Kill(transform());
    transform()->SetLocalScale(Vector3::one());
}

}  // namespace td
