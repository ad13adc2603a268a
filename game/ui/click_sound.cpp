/*
 * Plays the button click through the sound manager and an object's own clip on its audio source,
 * each skipped when what it needs is absent.
 */
#include "game/ui/click_sound.h"

#include "game/ui/sound_manager.h"
#include "platform/audio.h"

namespace td {

void ClickSound::Click() {
    if (SoundManager* sound = SoundManager::instance) sound->PlayGameSound(SoundManager::NameOfSounds::click);
}

void ClickSound::AddTo(Button* button) {
    auto* click = button->gameObject()->AddComponent<ClickSound>();
    button->onClick.AddPersistent<ClickSound>(click, "Click", [](ClickSound& c) { c.Click(); });
}

void SoundOnEnable::OnEnable() {
    if (!clip) return;
    AudioSource* source = GetComponent<AudioSource>();
    // A source that is off gets no play call.
    if (source && source->isActiveAndEnabled()) source->PlayOneShot(clip, volume);
}

}  // namespace td
