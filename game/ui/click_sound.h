#pragma once
// The click of a button whose own handler makes no sound (the screen manager's handlers click by
// themselves): bound to the button's click, it asks the sound manager for the click sound.
#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/ui.h"

namespace td {

class ClickSound : public Behaviour {
public:
    void Click();
    // Adds the component to the button's object and binds it to its click.
    static void AddTo(Button* button);
};

// A sound played each time its object is shown (the fail card's sound), on the object's audio
// source.
class SoundOnEnable : public Behaviour {
public:
    AudioClipRef clip;
    float volume = 1.f;
    void OnEnable() override;
};

}  // namespace td
