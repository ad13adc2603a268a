/*
 * Plays the crash and restarts the flash on a hit, then pops a copy of the lost heart when that
 * heart exists and is visible.
 */
#include "game/driving/hit_feedback.h"

#include "platform/tween.h"

namespace td {

void HitFeedback::OnHit(int livesLeft) {
    if (AudioSource* s = source.get(); s && crash && s->isActiveAndEnabled()) s->PlayOneShot(crash);
    if (Image* f = flash.get()) {
        // A fade left from an earlier hit would pull the new flash's alpha down.
        Tween::Kill(f);
        Color c = f->color;
        c.a = flashAlpha;
        f->color = c;
        Tween::Fade(f, 0.f, flashSeconds).SetEase(EaseType::OutQuad);
    }
    // With three hearts, 2 lives left picks the last one; 3 or -1 pops nothing.
    if (livesLeft < 0 || livesLeft >= static_cast<int>(hearts.size())) return;
    Image* heart = hearts[static_cast<size_t>(livesLeft)].get();
    if (!heart || !heart->gameObject()->activeInHierarchy()) return;
    // The copy lives beside the heart (which the controller hides at once) and goes with its tween.
    GameObject* copy = Instantiate(heart->gameObject(), heart->transform()->parent());
    copy->name = "HeartPop";
    Image* picture = copy->GetComponent<Image>();
    Tween::Scale(copy->transform(), popScale, popSeconds).SetEase(EaseType::OutBack);
    if (picture) Tween::Fade(picture, 0.f, popSeconds).SetEase(EaseType::InQuad);
    // The extra 0.05 s lets both tweens finish before the copy goes.
    Destroy(copy, popSeconds + 0.05f);
}

}  // namespace td
