#pragma once
// The sound manager: the game's named sounds, the rising payout tick, and the two player
// settings (sound on or off, vibration on or off) read from the store.
//
// Reach it through SoundManager::instance (the first one created; null when none is alive).
// Both settings are stored inverted: "canPlaySound" / "canHaptic" hold 0 while the feature is
// on. Sound off means the listener's global volume is 0 and PlayGameSound / Pitch do nothing.
//
// Scene contract: `musicSource` and `soundSource` are audio sources in the scene (either may be
// missing: what would play on it is skipped). A clip field left empty is looked up by its own
// name ("click", "confetti", ...) in the clip registry when the sound is first asked for.
#include <cstdint>

#include "platform/audio.h"
#include "platform/engine.h"

namespace td {

class SoundManager : public Behaviour {
public:
    enum class NameOfSounds : int32_t {
        musicGamePlay = 0,
        bookPlaceDrop = 1,
        evidenceFound = 2,
        boxObjectPick = 3,
        boxObjectDrop = 4,
        boxPartyPoppers = 5,
        characterUnlock = 6,
        characterBarLoading = 7,
        cashAppear = 8,
        cashCounter = 9,
        itemUpdgrade = 10,
        metaButtonClick = 11,
        levelComplete = 12,
        levelFail = 13,
        confetti = 14,
        dance = 15,
        click = 16,
        particles = 17,
    };

    // The five clips the game plays by name.
    AudioClipRef levelComplete;
    AudioClipRef cashAppear;
    AudioClipRef cashCounter;
    AudioClipRef confetti;
    AudioClipRef click;

    Ref<AudioSource> musicSource;
    Ref<AudioSource> soundSource;

    bool canPlaySound = true;
    bool canHaptic = true;
    float pi = 1.f;         // pitch of the next payout tick, before its step
    Ref<GameObject> sound;  // the most recent payout-tick object

    // The volume of a payout tick and the pitch step of each tick.
    static constexpr float kTickVolume = 0.15f;
    static constexpr float kTickPitchStep = 0.05f;

    static inline Ref<SoundManager> instance;

    void Awake() override;
    void Start() override;

    // Plays the id's clip once on `soundSource` when sound is on; ids without a clip are silent.
    void PlayGameSound(NameOfSounds soundName);
    // One payout tick: a new "Sound" object plays the clip at a pitch 0.05 above the last tick.
    void Pitch(AudioClipRef myAudioClip);
    // Back to pitch 1; destroys the most recent tick object.
    void ResetPitch();
    // Re-read the stored settings.
    void CheckSound();
    void CheckHaptic();
    // Mutes or unmutes both sources.
    void MuteSounds(bool status);

    // The clip of an id (its field, filled from the clip registry when empty), or null for the
    // ids that have none.
    AudioClipRef ClipOf(NameOfSounds soundName);
    // The registry name of an id's clip, or null for the ids that have none.
    static const char* ClipName(NameOfSounds soundName);
};

}  // namespace td
