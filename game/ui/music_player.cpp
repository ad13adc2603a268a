/*
 * Update compares the loop on the source with the wanted one and moves a fade level down or up, so
 * a switch is spread over frames. The toggle stores the setting first, then has the player read it
 * again; otherwise the player reads it only once.
 */
#include "game/ui/music_player.h"

#include <algorithm>

#include "game/flow/game_manager.h"
#include "game/flow/player_keys.h"
#include "game/ui/sound_manager.h"
#include "platform/engine.h"

namespace td {

void MusicPlayer::CheckMusic() {
    musicOn_ = Keys::CanPlayMusic.Get() == 0;
    checked_ = true;
}

AudioClipRef MusicPlayer::Wanted() const {
    if (!musicOn_) return nullptr;
    const GameManager* gm = GameManager::instance.get();
    const bool driving = gm && gm->gameState == GameManager::GameStates::Running;
    return driving ? driveLoop : menuLoop;
}

void MusicPlayer::Update() {
    if (!checked_) CheckMusic();
    AudioSource* s = source.get();
    if (!s || !s->isActiveAndEnabled()) return;  // the sound setting has the source off
    const AudioClipRef wanted = Wanted();
    // 0.06 s of a 0.6 s fade moves the level by 0.1; no fade time means one full step.
    const float step = fadeSeconds > 0 ? Time::unscaledDeltaTime() / fadeSeconds : 1.f;
    // With no wanted loop this branch is taken even when the source has no clip, so Play is not
    // called on nothing.
    if (s->clip != wanted || !wanted) {
        // Fade out what plays, then change.
        level_ = std::max(0.f, level_ - step);
        if (level_ <= 0.f || !s->isPlaying()) {
            s->Stop();
            s->clip = wanted;
            level_ = 0.f;
            if (wanted) {
                s->loop = true;
                s->Play();
            }
        }
    } else {
        if (!s->isPlaying()) s->Play();  // back on after the source was switched off and on
        level_ = std::min(1.f, level_ + step);
    }
    const GameManager* gm = GameManager::instance.get();
    const bool ended = gm && gm->gameState == GameManager::GameStates::LevelComplete;
    // Half faded in on the end screen: 0.4 x 0.5 x 0.5 = 0.1.
    const float heard = volume * level_ * (ended ? endScreenLevel : 1.f);
    if (s->volume != heard) s->volume = heard;
}

void MusicToggle::OnEnable() {
    const bool musicOff = Keys::CanPlayMusic.Get() != 0;
    // Set without notifying, so showing the setting does not run Flip.
    for (Toggle* t : {toggle.get(), picture.get()})
        if (t) t->SetIsOnWithoutNotify(musicOff);
}

void MusicToggle::Flip() {
    Keys::CanPlayMusic.Set(Keys::CanPlayMusic.Get() == 0 ? 1 : 0);
    if (MusicPlayer* music = FindObjectOfType<MusicPlayer>()) music->CheckMusic();
    if (SoundManager* sound = SoundManager::instance) sound->PlayGameSound(SoundManager::NameOfSounds::click);
}

}  // namespace td
