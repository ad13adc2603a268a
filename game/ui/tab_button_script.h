#pragma once
// A tab of a tabbed menu: pressing it lights its own highlight, puts out the other tabs'
// highlights and takes the page strip of its menu back to the first page.
//
// Scene contract: the object carries a Button (the tab binds its click itself, before its first
// frame); `myTabHighter` and `otherTabHighters` are the highlights (any may be missing); the page
// strip is the SliderContentScript found among the children of the tab button's grandparent,
// inactive ones included (none: the strip step is skipped).
#include <vector>

#include "platform/engine.h"

namespace td {

class TabButtonScript : public Behaviour {
public:
    // Enabling the tab switches to it, silently (the tab that opens with its menu).
    bool onStart = false;
    Ref<GameObject> myTabHighter;
    std::vector<Ref<GameObject>> otherTabHighters;

    void OnEnable() override;
    void Start() override;

    // The button's click: the click sound (with a sound manager) and a light haptic, then the switch.
    void TabClickWithSound();
    // The switch alone.
    void TabClickWithOutSound();

private:
    void SwitchTab();
};

}  // namespace td
