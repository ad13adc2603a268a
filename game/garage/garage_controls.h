#pragma once
// Small steps every garage catalogue takes on the hub's shared controls and the game's managers,
// each skipped when its target is missing: show or hide an object, replay a notice, play a game
// sound, read the NewShop switch, put a text on a button.
#include <string>

#include "game/liveops/example_remote_config_abtests.h"
#include "game/ui/sound_manager.h"
#include "platform/engine.h"
#include "platform/ui.h"

namespace td::garage {

inline void SetActive(const Ref<GameObject>& go, bool value) {
    if (GameObject* g = go) g->SetActive(value);
}

// Deactivate and at once activate again, so the notice's appearance replays on every refusal.
inline void RestartNotice(const Ref<GameObject>& notice) {
    if (GameObject* g = notice) {
        g->SetActive(false);
        g->SetActive(true);
    }
}

inline void PlaySound(SoundManager::NameOfSounds sound) {
    if (SoundManager* s = SoundManager::instance) s->PlayGameSound(sound);
}

// The remote switch NewShop ("use_new_shop"), false until the switches are fetched.
inline bool NewShop() {
    const ExampleRemoteConfigABtests* remote = ExampleRemoteConfigABtests::_instance.get();
    return remote && remote->NewShop;
}

// A tile's part by its child name ("Locked", "Selection", "checkmark", "Price"), or null.
inline GameObject* TilePart(Transform* tile, const char* name) {
    Transform* part = tile ? tile->Find(name) : nullptr;
    return part ? part->gameObject() : nullptr;
}

// The first text element among the button's children (the coin button's price).
inline void SetButtonText(Button* button, const std::string& text) {
    if (!button) return;
    if (Text* label = button->GetComponentInChildren<Text>(true)) label->text = text;
}

}  // namespace td::garage
