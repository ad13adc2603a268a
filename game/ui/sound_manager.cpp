#include "game/ui/sound_manager.h"

#include "game/flow/player_keys.h"
#include "platform/log.h"

namespace td {

void SoundManager::Awake() {
    // The first sound manager created stays the one everybody reaches.
    if (!instance) instance = this;
}

void SoundManager::Start() {
    CheckHaptic();
    CheckSound();
}

const char* SoundManager::ClipName(NameOfSounds soundName) {
    switch (soundName) {
        case NameOfSounds::cashAppear:
            return "cashAppear";
        case NameOfSounds::cashCounter:
            return "cashCounter";
        case NameOfSounds::levelComplete:
            return "levelComplete";
        case NameOfSounds::confetti:
            return "confetti";
        case NameOfSounds::click:
            return "click";
        default:
            return nullptr;  // the other ids have no clip
    }
}

AudioClipRef SoundManager::ClipOf(NameOfSounds soundName) {
    AudioClipRef* field = nullptr;
    switch (soundName) {
        case NameOfSounds::cashAppear:
            field = &cashAppear;
            break;
        case NameOfSounds::cashCounter:
            field = &cashCounter;
            break;
        case NameOfSounds::levelComplete:
            field = &levelComplete;
            break;
        case NameOfSounds::confetti:
            field = &confetti;
            break;
        case NameOfSounds::click:
            field = &click;
            break;
        default:
            return nullptr;
    }
    if (!*field) {
        // A clip the scene did not set comes from the registry under its own name.
        const char* name = ClipName(soundName);
        if (AudioClips::Has(name)) *field = AudioClips::Find(name);
    }
    return *field;
}

void SoundManager::PlayGameSound(NameOfSounds soundName) {
    if (!canPlaySound) return;
    if (!ClipName(soundName)) return;  // an id without a clip is silent
    const AudioClipRef clip = ClipOf(soundName);
    if (!clip) {
        Log::Error("SoundManager: no clip \"", ClipName(soundName), "\" set or registered; sound skipped");
        return;
    }
    AudioSource* source = soundSource.get();
    if (!source) {
        Log::Error("SoundManager: no soundSource; \"", ClipName(soundName), "\" skipped");
        return;
    }
    source->loop = false;
    source->PlayOneShot(clip);
}

void SoundManager::Pitch(AudioClipRef myAudioClip) {
    if (!canPlaySound) return;
    if (!myAudioClip) {
        // Fallback: a tick without a clip is skipped and does not raise the pitch.
        Log::Error("SoundManager: Pitch called without a clip; tick skipped");
        return;
    }
    AudioSource* source = nullptr;
    {
        // The source is set up before it wakes, so it does not play on awake.
        BuildScope scope;
        GameObject* tick = GameObject::Create("Sound");
        source = tick->AddComponent<AudioSource>();
        source->playOnAwake = false;
        source->loop = false;
        source->volume = kTickVolume;
        sound = tick;
    }
    pi += kTickPitchStep;
    source->pitch = pi;
    source->clip = std::move(myAudioClip);
    source->Play();
}

void SoundManager::ResetPitch() {
    pi = 1.f;
    if (GameObject* last = sound.get()) td::Destroy(last);
    sound = nullptr;
}

void SoundManager::CheckSound() {
    if (Keys::CanPlaySound.Get() != 0) {
        canPlaySound = false;
        AudioListener::SetVolume(0.f);
    } else {
        canPlaySound = true;
        AudioListener::SetVolume(1.f);
    }
}

void SoundManager::CheckHaptic() {
    canHaptic = Keys::CanHaptic.Get() == 0;
}

void SoundManager::MuteSounds(bool status) {
    if (AudioSource* music = musicSource.get()) music->mute = status;
    if (AudioSource* effects = soundSource.get()) effects->mute = status;
}

}  // namespace td
