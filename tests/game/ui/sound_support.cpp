/*
 * Swaps the global preference store and service registry around each sound test, and builds a
 * sound manager that is already wired to its sources. The destructor repeats the constructor's
 * reset, so stored values and installed services do not carry over into the next test.
 */
#include "tests/game/ui/sound_support.h"

namespace td::test {

SoundWorld::SoundWorld(bool registerClips) {
    PlayerPrefs::Install(std::make_unique<MemoryStore>());
    Services::Reset();
    vibrator = &Services::Install(std::make_unique<VibratorRecorder>());
    if (!registerClips) return;
    for (const char* name : {"levelComplete", "cashAppear", "cashCounter", "confetti", "click"}) {
        AudioClips::Register(name, AudioClip::Create(name, 0.25f));
    }
}

SoundWorld::~SoundWorld() {
    Services::Reset();
    PlayerPrefs::Install(nullptr);
}

SoundManager* SoundWorld::MakeSoundManager(const std::string& name) {
    // The scope delays waking until return, so both sources are assigned before the manager wakes.
    BuildScope scope;
    GameObject* go = GameObject::Create(name);
    auto* manager = go->AddComponent<SoundManager>();
    GameObject* music = GameObject::Create("Music", go->transform());
    GameObject* effects = GameObject::Create("Effects", go->transform());
    auto* musicSource = music->AddComponent<AudioSource>();
    auto* effectsSource = effects->AddComponent<AudioSource>();
    musicSource->playOnAwake = false;
    effectsSource->playOnAwake = false;
    manager->musicSource = musicSource;
    manager->soundSource = effectsSource;
    return manager;
}

}  // namespace td::test
