#pragma once
// What a hit looks and sounds like, besides the vibration and the camera's shake: the crash
// sound, a red flash over the screen, and the lost heart popping (a copy of it swells and fades
// where it stood) while the row of hearts shrinks. Bound to the gameplay controller's hit event.
#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/ui.h"

namespace td {

class HitFeedback : public Behaviour {
public:
    Ref<Image> flash;         // a full-screen tint, clear between hits
    Ref<AudioSource> source;  // plays the crash
    AudioClipRef crash;
    std::vector<Ref<Image>> hearts;  // the life icons, by index
    float flashAlpha = 0.45f;
    float flashSeconds = 0.35f;
    float popSeconds = 0.45f;
    float popScale = 1.9f;

    // A hit with `livesLeft` lives left: the heart of that index is the one lost.
    void OnHit(int livesLeft);
};

}  // namespace td
