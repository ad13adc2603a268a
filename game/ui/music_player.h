#pragma once
// The music: the menu loop while no level runs, the driving loop while one does, on the sound
// manager's music source. A change of loop fades the old one out and the new one in. The music
// setting ("canPlayMusic", 0 = on) switches it off by itself; the sound setting silences it
// with everything else (the listener's volume, and the source disabled by the setting checker).
#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/ui.h"

namespace td {

class MusicPlayer : public Behaviour {
public:
    Ref<AudioSource> source;  // looping; the sound manager's music source
    AudioClipRef menuLoop, driveLoop;
    float volume = 0.4f;          // the music's level in the mix
    float fadeSeconds = 0.6f;     // out, then in, on a change of loop
    float endScreenLevel = 0.5f;  // under the end-of-level screen's fanfare and payout

    void Update() override;
    // The loop the game's state asks for now (null while the music is switched off).
    AudioClipRef Wanted() const;
    // Reads the music setting again (the settings panel calls it on a toggle).
    void CheckMusic();

private:
    bool musicOn_ = true;
    bool checked_ = false;
    float level_ = 0.f;  // 0..1 of `volume`, the fade
};

// The settings panel's music toggle: on while the music is off, like the other settings'
// toggles. It shows the stored setting when the panel opens (on its picture too) and flips it
// when tapped.
class MusicToggle : public Behaviour {
public:
    Ref<Toggle> toggle;
    Ref<Toggle> picture;  // the row's on/off picture
    void OnEnable() override;
    // Bound to the toggle's change: store the other setting, tell the music, click.
    void Flip();
};

}  // namespace td
